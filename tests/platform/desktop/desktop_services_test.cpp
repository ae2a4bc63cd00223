// The desktop backends of the review, the analytics start-up, the device identifier and the URL opener.
#include <gtest/gtest.h>

#include <glib.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/services/analytics.hpp"
#include "engine/services/kv_store.hpp"
#include "platform/desktop/machine_device_id.hpp"
#include "platform/local/desktop_analytics_setup.hpp"
#include "platform/local/jsonl_analytics.hpp"
#include "platform/local/store_link_opener.hpp"
#include "platform/local/store_review.hpp"
#include "support/service_doubles.hpp"
#include "support/temp_dir.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Runs the review, analytics, device identifier and link opening code against an in-memory store
// and temporary folders. Review and analytics answers arrive through the fixture's world, so those
// tests make a request, run one Frame and then read the result. The identifier is checked at two
// levels: first the derivation from the machine id, compared with a GLib HMAC and with systemd's
// command-line tool, then the class that uses that derivation or falls back to a random id kept in
// the store. To try chosen machine ids, a helper forks a child that sees another /etc/machine-id.
constexpr const char* kAppId = "b5ebfe0448e84e96971c4c834a14824f";

class DesktopWorld : public ::testing::Test {
 protected:
  void Frame() { world.Frame(1.0f / 60.0f); }

  support::TempDir temp;
  // Initialised from temp, so temp has to stay declared above it.
  const fs::path& dir = temp.path();
  engine::Log log;
  engine::MemoryStore store;
  // Takes log and store, so it is declared after them and destroyed before them.
  engine::World world{log, store};
};

using DesktopReview = DesktopWorld;

// Both calls return unfinished request objects, and a single Frame completes the two of them, so a
// caller has to poll isDone rather than expect an answer on return.
TEST_F(DesktopReview, EveryRequestAnswersStoreNotFoundAFrameLater) {
  DesktopReviewService review(world);
  auto client = review.CreateClient();
  auto request = client->RequestReviewFlow();
  // The first request has no answer yet, so there is no review info to hand over and an empty one
  // is passed.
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
  // The setup gets a pointer to events, so events is declared first and outlives it.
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
  // Exactly three lines also shows that the dependency check wrote none of its own. It is an
  // ASSERT because the indexing below would be out of range with fewer.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "analytics_collection");
  EXPECT_EQ(lines[0]["parameter"], "enabled");
  EXPECT_EQ(lines[1]["event"], "user_property");
  EXPECT_EQ(lines[1]["parameter"], "sign_up_method=Google");
  EXPECT_EQ(lines[2]["event"], "user_id");
  EXPECT_EQ(lines[2]["parameter"], "0123abcd");
  for (const auto& l : lines) EXPECT_TRUE(l.contains("sequence") && l.contains("unixMillis"));
}

// With neither an events file nor a folder, the check still answers through the main loop, but
// reports the dependency as missing.
TEST_F(DesktopAnalytics, NoEventsFileIsMissing) {
  DesktopAnalyticsSetup setup(world, nullptr, {});
  auto check = setup.CheckAndFixDependencies();
  Frame();
  EXPECT_EQ(check->status, engine::DependencyStatus::UnavailableMissing);
}

TEST_F(DesktopAnalytics, AFolderInPlaceOfTheDataFolderIsMissingItsFolder) {
  // A regular file cannot have children, so "file/sub" can never be created, whatever rights the
  // test runs with.
  std::ofstream(dir / "file") << "x";
  // The events file itself sits in a usable folder, so the status below can come only from the
  // folder handed to the setup.
  JsonlAnalytics events(dir / "events.jsonl");
  DesktopAnalyticsSetup setup(world, &events, dir / "file" / "sub");
  auto check = setup.CheckAndFixDependencies();
  Frame();
  EXPECT_EQ(check->status, engine::DependencyStatus::UnavailableMissing);
}

// The id as the game derived it before libsystemd did: HMAC-SHA256 keyed with the machine id over the app id
// (GLib's), cut to 128 bits and marked as a version 4 UUID.
std::string FormerAppSpecificId(const std::string& machineHex, const std::string& appHex) {
  // Both strings must parse, since the results are dereferenced without a check; callers test the
  // machine id beforehand.
  const std::optional<Id128> machine = ParseId128(machineHex), app = ParseId128(appHex);
  GHmac* hmac = g_hmac_new(G_CHECKSUM_SHA256, machine->data(), machine->size());
  g_hmac_update(hmac, app->data(), static_cast<gssize>(app->size()));
  std::uint8_t digest[32];
  // Passed in as the buffer's size and overwritten with the digest's length.
  gsize length = sizeof digest;
  g_hmac_get_digest(hmac, digest, &length);
  g_hmac_unref(hmac);
  // The high half of byte 6 becomes the version: 0xdc gives 0x0c, then 0x4c. In byte 8 the top two
  // bits become 10, the UUID variant: 0xd8 gives 0x18, then 0x98.
  digest[6] = static_cast<std::uint8_t>((digest[6] & 0x0f) | 0x40);
  digest[8] = static_cast<std::uint8_t>((digest[8] & 0x3f) | 0x80);
  // The first 16 of the digest's 32 bytes, written as 32 hex digits.
  return Hex(digest, 16);
}

// Gives the first line of the file only if it parses as an id, so a caller holding a value may
// dereference ParseId128 of it.
std::optional<std::string> MachineId() {
  std::ifstream in("/etc/machine-id");
  std::string machine;
  if (!in || !std::getline(in, machine) || !ParseId128(machine)) return std::nullopt;
  return machine;
}

TEST(AppSpecificMachineId, IsWhatTheGameDerivedBeforeAndWhatSystemdSays) {
  const std::optional<std::string> machine = MachineId();
  if (!machine) GTEST_SKIP() << "no machine id here";
  const std::optional<std::string> id = MachineAppSpecificId(*ParseId128(kAppId));
  ASSERT_TRUE(id);
  EXPECT_EQ(*id, FormerAppSpecificId(*machine, kAppId));
  EXPECT_NE(*id, *machine);
  // Two hex digits per byte put the high half of byte 6, the version, at character 12.
  EXPECT_EQ((*id)[12], '4') << "a version 4 UUID";
  EXPECT_NE(MachineAppSpecificId(*ParseId128("00000000000000000000000000000001")), id)
      << "specific to the game";
  gchar* out = nullptr;
  const std::string command = std::string("systemd-id128 machine-id --app-specific=") + kAppId;
  gint status = 0;
  // Two separate failures lead to the skip: the tool could not be started, or it ran and exited
  // with an error.
  if (!g_spawn_command_line_sync(command.c_str(), &out, nullptr, &status, nullptr) ||
      !g_spawn_check_wait_status(status, nullptr)) {
    g_free(out);
    GTEST_SKIP() << "no systemd-id128";
  }
  std::string expected(out);
  g_free(out);
  while (!expected.empty() && expected.back() == '\n') expected.pop_back();
  // An empty optional compares unequal to a string, so a missing id fails here too.
  EXPECT_EQ(id, expected);
}

// `machineId` in place of /etc/machine-id, in a child process with a mount namespace of its own; the
// child's answer, or nullopt when it cannot have such a namespace here.
std::optional<std::string> AppSpecificIdOnAMachine(const std::filesystem::path& machineId) {
  int pipe[2];
  if (::pipe(pipe) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    // "-" stays the answer if the namespace or a mount fails, while "none" means the lookup ran
    // and found no id. The parent has to tell these apart.
    std::string answer = "-";
    // A mount namespace alone needs privileges; adding a user namespace can grant them to an
    // ordinary user where the kernel permits it.
    const bool own = ::unshare(CLONE_NEWNS) == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
    // The mounts are made private first, so that the bind over /etc/machine-id does not spread
    // back to the parent's namespace.
    if (own && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        ::mount(machineId.c_str(), "/etc/machine-id", nullptr, MS_BIND, nullptr) == 0) {
      // A thread of its own: libsystemd keeps the machine id it read per thread.
      std::thread([&] { answer = MachineAppSpecificId(*ParseId128(kAppId)).value_or("none"); }).join();
    }
    // The child leaves with _exit, so it neither runs the test program's exit handlers nor flushes
    // output buffers copied by fork.
    const ssize_t written = ::write(pipe[1], answer.data(), answer.size());
    ::_exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
  }
  ::close(pipe[1]);
  std::string answer;
  char buffer[64];
  // Reads until end of file, which comes only once every write end is closed; that is why the
  // parent closed its own copy above.
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
    answer.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (answer == "-" || answer.empty()) return std::nullopt;
  return answer;
}

TEST(AppSpecificMachineId, AGivenMachineIdGivesTheIdTheGameGaveItBefore) {
  support::TempDir temp;
  struct Case {
    const char* machine;
    const char* id;  // what the game's own derivation gave before, on a machine with this id
  };
  // The first two rows differ only in letter case and must give the same id. The last two must
  // give none.
  for (const Case& c : {Case{"0123456789abcdef0123456789abcdef", "eeb536e3bcd24cd998a87b32dd355b17"},
                        Case{"0123456789ABCDEF0123456789ABCDEF", "eeb536e3bcd24cd998a87b32dd355b17"},
                        Case{"00000000000000000000000000000000", "none"}, Case{"not an id", "none"}}) {
    SCOPED_TRACE(c.machine);
    support::WriteFileBytes(temp.path() / "machine-id", std::string(c.machine) + "\n");
    const std::optional<std::string> id = AppSpecificIdOnAMachine(temp.path() / "machine-id");
    if (!id) {
      GTEST_SKIP() << "no mount namespace of our own here";
    }
    EXPECT_EQ(*id, c.id);
    // Rows with an id are also recomputed with GLib, which ties the literal ids to the formula.
    // The parse check protects the unchecked dereference in FormerAppSpecificId.
    if (ParseId128(c.machine) && std::string(c.id) != "none") {
      EXPECT_EQ(*id, FormerAppSpecificId(c.machine, kAppId));
    }
  }
}

using DeviceIdentity = DesktopWorld;

// A second object over the same store must return the first one's id, while one over an empty
// store makes a different id, so the value comes from the store and not from the app id.
TEST_F(DeviceIdentity, WithoutAMachineIdARandomIdIsMadeOnceAndKept) {
  const auto none = [](const Id128&) { return std::optional<std::string>(); };
  MachineDeviceIdentity first(store, kAppId, none);
  const std::string id = first.DeviceUniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  // Looks at what was flushed, so an id merely set and not yet saved would make at() throw.
  EXPECT_EQ(std::get<std::string>(store.flushed().at(kDeviceIdKey)), id) << "saved at once";
  MachineDeviceIdentity again(store, kAppId, none);
  EXPECT_EQ(again.DeviceUniqueIdentifier(), id);
  engine::MemoryStore other;
  EXPECT_NE(MachineDeviceIdentity(other, kAppId, none).DeviceUniqueIdentifier(), id);
}

// The id passes through unchanged, the lookup receives the parsed app id, and the store stays
// without a key, so no random id is made when the machine supplies one.
TEST_F(DeviceIdentity, TheMachinesAppSpecificIdIsUsedAsItIsAndNothingIsKept) {
  Id128 asked{};
  MachineDeviceIdentity device(store, kAppId, [&](const Id128& app) {
    asked = app;
    return std::optional<std::string>("e1a7177bdab744b1a1c13bcd6802f4ee");
  });
  EXPECT_EQ(device.DeviceUniqueIdentifier(), "e1a7177bdab744b1a1c13bcd6802f4ee");
  EXPECT_EQ(asked, *ParseId128(kAppId));
  EXPECT_FALSE(store.HasKey(kDeviceIdKey));
}

// Eight hex digits are too few for a 128-bit id. The lookup would have answered, but must not be
// called at all, and the random id is stored instead.
TEST_F(DeviceIdentity, AnAppIdThatIsNoIdGivesTheKeptRandomId) {
  bool asked = false;
  MachineDeviceIdentity device(store, "b5ebfe04", [&](const Id128&) {
    asked = true;
    return std::optional<std::string>("e1a7177bdab744b1a1c13bcd6802f4ee");
  });
  EXPECT_EQ(device.DeviceUniqueIdentifier().size(), 32u);
  EXPECT_FALSE(asked);
  EXPECT_TRUE(store.HasKey(kDeviceIdKey));
}

// The id from the market link is appended to the web prefix, while an ordinary https address goes
// through untouched.
TEST(DesktopStoreLinks, AStoreAppLinkOpensTheStoresWebPage) {
  support::RecordingUrlOpener desktop;
  StoreLinkOpener opener(desktop, "https://play.google.com/store/apps/details?id=");
  opener.Open("market://details?id=com.brelt.duovex");
  opener.Open("https://example.org/x");
  EXPECT_EQ(desktop.opened,
            (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.brelt.duovex",
                                      "https://example.org/x"}));
}

}  // namespace
}  // namespace platform
