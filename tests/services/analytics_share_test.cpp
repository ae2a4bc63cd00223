// Analytics start-up (the prerequisite check continued on the main loop, the device id with its one
// retry) and the share text.
#include <gtest/gtest.h>

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/text/localization.hpp"
#include "services/analytics_manager.hpp"
#include "services/share_manager.hpp"
#include "support/service_doubles.hpp"

namespace Vessik::Plus {
namespace {

using engine::DependencyStatus;

// Gives each test a world with the game's real texts over a memory store. A test adds one manager
// to a node, hands it test doubles through its fields, and looks at what the doubles recorded. For
// analytics the order matters: a frame starts the manager and its check, the test completes the
// check by hand, and the following frame acts on the status. Sharing needs no frames, as its
// methods are called directly, and the device id retry is tested without a world.
class ServicesWorld : public ::testing::Test {
 protected:
  ServicesWorld() : capture(log), texts(log) {
    texts.LoadFile(std::string(DUOVEX_ASSETS_DIR) + "/texts.tsv");
    world = std::make_unique<engine::World>(log, store);
    world->SetLocalization(&texts);
  }
  void Frame() { world->Frame(1.0f / 60.0f); }

  engine::Log log;
  engine::LogCapture capture;
  engine::MemoryStore store;
  engine::Localization texts;
  // Declared last and so destroyed first, while the log, store and texts it was given still exist.
  std::unique_ptr<engine::World> world;
};

using AnalyticsStartUp = ServicesWorld;

TEST_F(AnalyticsStartUp, AvailableSwitchesCollectionOnAndNamesTheDevice) {
  support::FakeAnalyticsSetup sdk;
  support::FlakyDeviceIdentity device(0, "abc123");
  auto& m =
      world->CreateNode("AnalyticsManager").AddComponentWith<AnalyticsManager>([&](AnalyticsManager& a) {
        a.analytics = &sdk;
        a.device = &device;
      });
  Frame();
  ASSERT_EQ(sdk.checks.size(), 1u);
  EXPECT_EQ(m.dependencyStatus, DependencyStatus::UnavailableOther);
  EXPECT_FALSE(m.analyticsInitialized);
  Frame();
  EXPECT_TRUE(sdk.collection.empty()) << "nothing before the check completes";
  sdk.Complete(DependencyStatus::Available);
  Frame();
  EXPECT_EQ(m.dependencyStatus, DependencyStatus::Available);
  EXPECT_EQ(sdk.collection, std::vector<bool>{true});
  ASSERT_EQ(sdk.properties.size(), 1u);
  EXPECT_EQ(sdk.properties[0].first, engine::kUserPropertySignUpMethod);
  EXPECT_EQ(sdk.properties[0].second, "Google");
  EXPECT_EQ(sdk.userIds, std::vector<std::string>{"abc123"});
  EXPECT_TRUE(m.analyticsInitialized);
  EXPECT_TRUE(capture.errors().empty());
}

TEST_F(AnalyticsStartUp, AnyOtherStatusLogsItsNameAndSetsNothing) {
  for (DependencyStatus status :
       {DependencyStatus::UnavailableMissing, DependencyStatus::UnavailablePermission,
        DependencyStatus::UnavailableOther}) {
    const std::string name(engine::DependencyStatusName(status));
    SCOPED_TRACE(name);
    support::FakeAnalyticsSetup sdk;
    support::FlakyDeviceIdentity device(0);
    auto& m =
        world->CreateNode("AnalyticsManager").AddComponentWith<AnalyticsManager>([&](AnalyticsManager& a) {
          a.analytics = &sdk;
          a.device = &device;
        });
    Frame();
    sdk.Complete(status);
    capture.Clear();
    Frame();
    EXPECT_EQ(m.dependencyStatus, status);
    EXPECT_FALSE(m.analyticsInitialized);
    EXPECT_TRUE(sdk.collection.empty());
    EXPECT_TRUE(sdk.properties.empty());
    EXPECT_TRUE(sdk.userIds.empty());
    EXPECT_EQ(device.reads, 0);
    ASSERT_EQ(capture.errors().size(), 1u);
    EXPECT_NE(capture.errors()[0].find("analytics"), std::string::npos);
    EXPECT_TRUE(capture.errors()[0].ends_with(name));
    m.node().Destroy();
    Frame();
  }
}

TEST(DeviceId, OneFailedReadIsTriedOnceMoreAndASecondFailurePassesOn) {
  support::FlakyDeviceIdentity once(1, "second");
  EXPECT_EQ(AnalyticsManager::GetDeviceID(once), "second");
  EXPECT_EQ(once.reads, 2);
  support::FlakyDeviceIdentity twice(2);
  EXPECT_THROW(AnalyticsManager::GetDeviceID(twice), engine::DeviceIdError);
  EXPECT_EQ(twice.reads, 2);
}

using Sharing = ServicesWorld;

TEST_F(Sharing, TheTextIsTheMessageThenBothStoreLinks) {
  support::RecordingShareSheet sheet;
  auto& share = world->CreateNode("ShareManager").AddComponentWith<ShareManager>([&](ShareManager& s) {
    s.Gurl = "https://play.example/details?id=";
    s.Aurl = "https://apps.example/app/id";
    s.AAppID = "1234567890";
    s.shareSheet = &sheet;
  });
  share.ShareString();
  const std::string message = texts.GetText("ShareMsg");
  ASSERT_FALSE(message.empty());
  ASSERT_EQ(sheet.texts.size(), 1u);
  EXPECT_EQ(sheet.texts[0], message +
                                "  Google Play  https://play.example/details?id=com.brelt.duovex"
                                "  App Store  https://apps.example/app/id1234567890");

  texts.ChangeLanguage(engine::Language::Japanese);
  share.ShareString();
  ASSERT_EQ(sheet.texts.size(), 2u);
  EXPECT_TRUE(sheet.texts[1].starts_with(texts.GetText("ShareMsg") + "  Google Play  "));
  EXPECT_NE(texts.GetText("ShareMsg"), message);
  for (std::string_view label : {"  Google Play  ", "  App Store  "}) {
    const std::size_t at = sheet.texts[1].find(label);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(sheet.texts[1].find(label, at + 1), std::string::npos) << "once only";
  }
}

TEST_F(Sharing, APictureIsSharedOnlyWhenSet) {
  support::RecordingShareSheet sheet;
  auto& share = world->CreateNode("ShareManager").AddComponentWith<ShareManager>([&](ShareManager& s) {
    s.shareSheet = &sheet;
  });
  share.ShareImg();
  EXPECT_TRUE(sheet.pictures.empty());
  EXPECT_TRUE(sheet.texts.empty());
  share.image = "images/app_icon.png";
  share.ShareImg();
  EXPECT_EQ(sheet.pictures, std::vector<std::string>{"images/app_icon.png"});
}

}  // namespace
}  // namespace Vessik::Plus
