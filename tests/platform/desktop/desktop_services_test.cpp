// The desktop backends of the review, the analytics start-up, the device identifier and the URL opener.
#include <gtest/gtest.h>

#include <glib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/services/analytics.hpp"
#include "engine/services/kv_store.hpp"
#include "platform/desktop/hmac_sha256.hpp"
#include "platform/desktop/machine_device_id.hpp"
#include "platform/local/desktop_analytics_setup.hpp"
#include "platform/local/jsonl_analytics.hpp"
#include "platform/local/store_link_opener.hpp"
#include "platform/local/store_review.hpp"
#include "support/store_temp_dir.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAppId = "b5ebfe0448e84e96971c4c834a14824f";

class DesktopWorld : public ::testing::Test {
 protected:
  void Frame() { world.Frame(1.0f / 60.0f); }

  support::StoreTempDir temp;
  const fs::path& dir = temp.path();
  engine::Log log;
  engine::MemoryStore store;
  engine::World world{log, store};
};

using DesktopReview = DesktopWorld;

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
  events.Flush();  // lines are written in blocks
  std::ifstream in(dir / "events.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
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
  const std::optional<std::string> id = AppSpecificMachineId(machine + "\n", kAppId);
  ASSERT_TRUE(id);
  EXPECT_EQ(id->size(), 32u);
  EXPECT_EQ(id->find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(*id, machine);
  EXPECT_EQ((*id)[12], '4') << "a version 4 UUID";
  EXPECT_EQ(AppSpecificMachineId(machine, kAppId), id) << "stable";
  EXPECT_NE(AppSpecificMachineId(machine, "00000000000000000000000000000001"), id) << "specific to the game";
  EXPECT_NE(AppSpecificMachineId("1123456789abcdef0123456789abcdef", kAppId), id);
  for (const char* bad : {"", "0123", "0123456789abcdef0123456789abcdeg", "00000000000000000000000000000000"})
    EXPECT_FALSE(AppSpecificMachineId(bad, kAppId)) << bad;
}

std::string HexOf(const Sha256Digest& d) { return Hex(d.data(), d.size()); }

TEST(HmacSha256, KnownDigests) {
  const auto bytes = [](std::string_view s) {
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  };
  EXPECT_EQ(HexOf(Sha256(bytes(""))), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(HexOf(Sha256(bytes("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(HexOf(Sha256(bytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"))),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // RFC 4231, cases 2 and 6 (a key longer than a block).
  EXPECT_EQ(HexOf(HmacSha256(bytes("Jefe"), bytes("what do ya want for nothing?"))),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  const std::string longKey(131, '\xaa');
  EXPECT_EQ(
      HexOf(HmacSha256(bytes(longKey), bytes("Test Using Larger Than Block-Size Key - Hash Key First"))),
      "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(HmacSha256, AgreesWithGLibAtEveryLengthAroundTheBlocks) {
  // Every message and key length up to past two blocks: the padding's edges at 55, 56 and 64 bytes.
  std::vector<std::uint8_t> data(150);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 37 + 11);
  for (std::size_t n = 0; n <= data.size(); ++n) {
    SCOPED_TRACE(n);
    const std::span<const std::uint8_t> part(data.data(), n);
    gchar* sum = g_compute_checksum_for_data(G_CHECKSUM_SHA256, data.data(), n);
    EXPECT_EQ(HexOf(Sha256(part)), sum);
    g_free(sum);
    GHmac* hmac = g_hmac_new(G_CHECKSUM_SHA256, data.data(), n);
    g_hmac_update(hmac, data.data(), static_cast<gssize>(data.size() - n));
    EXPECT_EQ(HexOf(HmacSha256(part, std::span<const std::uint8_t>(data.data(), data.size() - n))),
              g_hmac_get_string(hmac));
    g_hmac_unref(hmac);
  }
}

TEST(AppSpecificMachineId, AgreesWithSystemd) {
  std::ifstream in("/etc/machine-id");
  std::string machine;
  if (!in || !std::getline(in, machine) || machine.size() != 32) GTEST_SKIP() << "no machine id here";
  gchar* out = nullptr;
  const std::string command = std::string("systemd-id128 machine-id --app-specific=") + kAppId;
  gint status = 0;
  if (!g_spawn_command_line_sync(command.c_str(), &out, nullptr, &status, nullptr) ||
      !g_spawn_check_wait_status(status, nullptr)) {
    g_free(out);
    GTEST_SKIP() << "no systemd-id128";
  }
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
  EXPECT_FALSE(store.HasKey(kDeviceIdKey));
}

TEST(DesktopStoreLinks, AStoreAppLinkOpensTheStoresWebPage) {
  struct Recorder : engine::UrlOpener {
    std::vector<std::string> opened;
    void Open(std::string_view address) override { opened.emplace_back(address); }
  } desktop;
  StoreLinkOpener opener(desktop, "https://play.google.com/store/apps/details?id=");
  opener.Open("market://details?id=com.brelt.duovex");
  opener.Open("https://example.org/x");
  EXPECT_EQ(desktop.opened,
            (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.brelt.duovex",
                                      "https://example.org/x"}));
}

}  // namespace
}  // namespace platform
