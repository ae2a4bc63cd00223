// The desktop backends of the review, the analytics start-up, the device identifier and the URL opener.
#include <gtest/gtest.h>

#include <glib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/analytics.hpp"
#include "engine/kv_store.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "platform/desktop/desktop_analytics_setup.hpp"
#include "platform/desktop/jsonl_analytics.hpp"
#include "platform/desktop/machine_device_id.hpp"
#include "platform/desktop/store_link_opener.hpp"
#include "platform/desktop/store_review.hpp"
#include "platform/store_temp_dir.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The same 32 hex digits go to AppSpecificMachineId, MachineDeviceIdentity and the systemd-id128
// command, so computed and expected identifiers start from one application id.
constexpr const char* kAppId = "b5ebfe0448e84e96971c4c834a14824f";

// Shared by the review, analytics and identity tests through aliases, which give each group its
// own suite name. Member order matters: dir is bound to temp's path and world is built from log
// and store, so each must come after what it uses.
class DesktopWorld : public ::testing::Test {
 protected:
  void Frame() { world.Frame(1.0f / 60.0f); }

  duovex::testing::StoreTempDir temp;
  const fs::path& dir = temp.path();
  engine::Log log;
  engine::MemoryStore store;
  engine::World world{log, store};
};

using DesktopReview = DesktopWorld;

// Both operations are begun before the single Frame() call, so that one frame has to complete them
// both.
TEST_F(DesktopReview, EveryRequestAnswersStoreNotFoundAFrameLater) {
  DesktopReviewService review(world);
  auto client = review.CreateClient();
  auto request = client->RequestReviewFlow();
  auto launch = client->LaunchReviewFlow({});
  EXPECT_FALSE(request->isDone);
  Frame();
  EXPECT_TRUE(request->isDone);
  EXPECT_EQ(request->error, engine::ReviewErrorCode::StoreNotFound);
  EXPECT_FALSE(request->reviewInfo);
  EXPECT_TRUE(launch->isDone);
  EXPECT_NE(launch->error, engine::ReviewErrorCode::NoError);
  client.reset();  // the client may go before its answer is read
}

using DesktopAnalytics = DesktopWorld;

// The file is read while the JsonlAnalytics object is still alive, so each line must have reached
// the disk without waiting for its destructor. Exactly three lines also means that the dependency
// check logs nothing of its own.
TEST_F(DesktopAnalytics, AWritableDataFolderIsAvailableAndEachSettingIsOneLine) {
  JsonlAnalytics events(dir / "events.jsonl");
  DesktopAnalyticsSetup setup(world, &events, dir);
  auto check = setup.CheckAndFixDependencies();
  EXPECT_FALSE(check->isDone) << "the answer comes on the main loop";
  Frame();
  ASSERT_TRUE(check->isDone);
  EXPECT_EQ(check->status, engine::DependencyStatus::Available);
  setup.SetAnalyticsCollectionEnabled(true);
  setup.SetUserProperty("sign_up_method", "Google");
  setup.SetUserId("0123abcd");
  std::ifstream in(dir / "events.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  // An assertion rather than an expectation: a shorter file must end the test here, before
  // lines[0] to lines[2] are indexed.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "analytics_collection");
  EXPECT_EQ(lines[0]["parameter"], "enabled");
  EXPECT_EQ(lines[1]["event"], "user_property");
  EXPECT_EQ(lines[1]["parameter"], "sign_up_method=Google");
  EXPECT_EQ(lines[2]["event"], "user_id");
  EXPECT_EQ(lines[2]["parameter"], "0123abcd");
  for (const auto& l : lines) EXPECT_TRUE(l.contains("sequence") && l.contains("unixMillis"));
}

TEST_F(DesktopAnalytics, NoEventsFileIsMissing) {
  DesktopAnalyticsSetup setup(world, nullptr, {});
  auto check = setup.CheckAndFixDependencies();
  Frame();
  EXPECT_EQ(check->status, engine::DependencyStatus::UnavailableMissing);
}

// A regular file stands where a parent folder would be, so "file/sub" cannot be created whatever
// the user's permissions. The events file lies in a usable folder, which leaves the data folder as
// the cause of the status.
TEST_F(DesktopAnalytics, AFolderInPlaceOfTheDataFolderIsMissingItsFolder) {
  std::ofstream(dir / "file") << "x";
  JsonlAnalytics events(dir / "events.jsonl");
  DesktopAnalyticsSetup setup(world, &events, dir / "file" / "sub");
  auto check = setup.CheckAndFixDependencies();
  Frame();
  EXPECT_EQ(check->status, engine::DependencyStatus::UnavailableMissing);
}

TEST(AppSpecificMachineId, IsTheMachinesAppSpecificIdAndNeverTheMachineId) {
  const std::string machine = "0123456789abcdef0123456789abcdef";
  // The trailing newline imitates a line read from a file; the later call without it must give the
  // same id.
  const std::optional<std::string> id = AppSpecificMachineId(machine + "\n", kAppId);
  ASSERT_TRUE(id);
  EXPECT_EQ(id->size(), 32u);
  EXPECT_EQ(id->find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(*id, machine);
  // In a UUID written without dashes, index 12 follows the groups of 8 and 4 digits and holds the
  // version digit.
  EXPECT_EQ((*id)[12], '4') << "a version 4 UUID";
  EXPECT_EQ(AppSpecificMachineId(machine, kAppId), id) << "stable";
  EXPECT_NE(AppSpecificMachineId(machine, "00000000000000000000000000000001"), id) << "specific to the game";
  EXPECT_NE(AppSpecificMachineId("1123456789abcdef0123456789abcdef", kAppId), id);
  // Among the rejected inputs are one that is too short and one of the right length whose last
  // character, g, is not a hex digit.
  for (const char* bad : {"", "0123", "0123456789abcdef0123456789abcdeg", "00000000000000000000000000000000"})
    EXPECT_FALSE(AppSpecificMachineId(bad, kAppId)) << bad;
}

TEST(AppSpecificMachineId, AgreesWithSystemd) {
  std::ifstream in("/etc/machine-id");
  std::string machine;
  if (!in || !std::getline(in, machine) || machine.size() != 32) GTEST_SKIP() << "no machine id here";
  gchar* out = nullptr;
  const std::string command = std::string("systemd-id128 machine-id --app-specific=") + kAppId;
  gint status = 0;
  // A successful spawn only means that the command ran, so its exit status is checked separately,
  // and only after the spawn has filled it in.
  if (!g_spawn_command_line_sync(command.c_str(), &out, nullptr, &status, nullptr) ||
      !g_spawn_check_wait_status(status, nullptr)) {
    g_free(out);
    GTEST_SKIP() << "no systemd-id128";
  }
  // The output is copied before g_free releases the buffer; the newline ending it is then
  // stripped, since the computed id has none.
  std::string expected(out);
  g_free(out);
  while (!expected.empty() && expected.back() == '\n') expected.pop_back();
  EXPECT_EQ(AppSpecificMachineId(machine, kAppId), expected);
}

using DeviceIdentity = DesktopWorld;

TEST_F(DeviceIdentity, WithoutAMachineIdARandomIdIsMadeOnceAndKept) {
  MachineDeviceIdentity first(store, kAppId, dir / "no-machine-id");
  const std::string id = first.DeviceUniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(std::get<std::string>(store.flushed().at(kDeviceIdKey)), id) << "saved at once";
  // A second object over the same store must find the saved id, which shows that it does not live
  // only in the first object. A fresh store then gives a different id, so the value is not derived
  // from the application id alone.
  MachineDeviceIdentity again(store, kAppId, dir / "no-machine-id");
  EXPECT_EQ(again.DeviceUniqueIdentifier(), id);
  engine::MemoryStore other;
  EXPECT_NE(MachineDeviceIdentity(other, kAppId, dir / "no-machine-id").DeviceUniqueIdentifier(), id);
}

TEST_F(DeviceIdentity, AMachineIdFileGivesItsAppSpecificId) {
  std::ofstream(dir / "machine-id") << "0123456789abcdef0123456789abcdef\n";
  MachineDeviceIdentity device(store, kAppId, dir / "machine-id");
  EXPECT_EQ(device.DeviceUniqueIdentifier(),
            AppSpecificMachineId("0123456789abcdef0123456789abcdef", kAppId));
  // An id derived from the machine file is not written to the store.
  EXPECT_FALSE(store.HasKey(kDeviceIdKey));
}

TEST(DesktopStoreLinks, AStoreAppLinkOpensTheStoresWebPage) {
  struct Recorder : engine::UrlOpener {
    std::vector<std::string> opened;
    // The view is copied into an owned string, so the record stays valid after the caller's text
    // is gone.
    void Open(std::string_view address) override { opened.emplace_back(address); }
  } desktop;
  StoreLinkOpener opener(desktop, "https://play.google.com/store/apps/details?id=");
  // The part up to "id=" is replaced by the web prefix and the package name is kept; the https
  // address after it passes through unchanged.
  opener.Open("market://details?id=com.brelt.duovex");
  opener.Open("https://example.org/x");
  EXPECT_EQ(desktop.opened,
            (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.brelt.duovex",
                                      "https://example.org/x"}));
}

}  // namespace
}  // namespace platform
