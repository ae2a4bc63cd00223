// Reminders on the desktop: the service-manager hand-over at quit and its cancel at the next start, the
// line where there is no way to remind, and, against a real session bus with a recording notification
// service, the eight reminders shown when their (scaled) delays pass and the rest dropped on return.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/text/localization.hpp"
#include "platform/desktop/desktop_notifications.hpp"
#include "platform/desktop/gio_library.hpp"
#include "services/notification.hpp"
#include "support/recording_notification_server.hpp"
#include "support/scoped_environment.hpp"
#include "support/store_temp_dir.hpp"

namespace platform {
namespace {

using namespace std::chrono_literals;

struct Command {
  std::vector<std::string> argv;
  bool wait;
};

// The eight rows of the game's schedule, as the game hands them over.
class RemindersWorld {
 public:
  explicit RemindersWorld(engine::LocalNotifications& service) : texts(log) {
    texts.LoadFile(std::string(DUOVEX_ASSETS_DIR) + "/texts.tsv");
    world = std::make_unique<engine::World>(log, store);
    world->SetLocalization(&texts);
    world->CreateNode("Notification")
        .AddComponentWith<Vessik::Plus::Notification>(
            [&](Vessik::Plus::Notification& n) { n.service = &service; });
  }
  engine::Log log;
  engine::MemoryStore store;
  engine::Localization texts;
  std::unique_ptr<engine::World> world;
};

class HandOver : public ::testing::Test {
 protected:
  DesktopNotificationsOptions Options() {
    DesktopNotificationsOptions o;
    o.userManager = true;
    o.runCommand = [this](const std::vector<std::string>& argv, bool wait) {
      commands.push_back({argv, wait});
      return true;
    };
    return o;
  }
  engine::Log log;
  engine::LogCapture capture{log};
  std::vector<Command> commands;
};

TEST_F(HandOver, TheFirstCancelStopsTheTimersAnEarlierRunLeft) {
  DesktopNotifications reminders(log, Options());
  reminders.CancelAll();
  reminders.CancelAll();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].argv,
            (std::vector<std::string>{"systemctl", "--user", "--quiet", "stop", "duovex-reminder-*.timer"}));
  EXPECT_FALSE(commands[0].wait) << "start-up does not wait for the service manager";
}

TEST_F(HandOver, AtQuitEveryPendingReminderBecomesATransientTimer) {
  DesktopNotifications reminders(log, Options());
  RemindersWorld game(reminders);  // its creation cancels
  commands.clear();
  game.world->NotifyPause(true);
  game.world->NotifyQuit();
  reminders.HandOverPending();
  ASSERT_EQ(commands.size(), 16u) << "away, then quit: the eight twice";
  const char* delays[] = {"259200s", "604800s", "4500s", "86400s", "150000s", "300000s", "40000s", "20000s"};
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const std::vector<std::string>& a = commands[i].argv;
    SCOPED_TRACE(i);
    EXPECT_TRUE(commands[i].wait);
    ASSERT_GT(a.size(), 10u);
    EXPECT_EQ(a[0], "systemd-run");
    EXPECT_EQ(a[1], "--user");
    EXPECT_TRUE(a[4].starts_with("--unit=duovex-reminder-"));
    // A second or so may have passed since the reminder was handed over.
    const std::string want = std::string("--on-active=") + delays[i % 8];
    const long long got = std::atoll(a[5].c_str() + 12), expected = std::atoll(want.c_str() + 12);
    EXPECT_TRUE(a[5].starts_with("--on-active=") && (got == expected || got == expected - 1)) << a[5];
    EXPECT_EQ(a[7], "gdbus");
  }
  // Unit names are unique within the hand-over.
  EXPECT_NE(commands[0].argv[4], commands[1].argv[4]);
  EXPECT_TRUE(capture.Contains("reminders: 16 of 16 handed to the user's service manager"));

  // Nothing from this process after the hand-over.
  commands.clear();
  reminders.Send({});
  reminders.CancelAll();
  reminders.HandOverPending();
  EXPECT_TRUE(commands.empty());
}

TEST_F(HandOver, TheTimersTextsSurviveQuotesAndNewlines) {
  DesktopNotifications reminders(log, Options());
  engine::LocalNotification n;
  n.delaySeconds = 60;
  n.title = "It's \"time\"";
  n.text = "line one\nline two \\ 100%\t\r\x01\x7f \u00e9\u0645\u4e2d \U0001F514";
  reminders.Send(n);
  reminders.HandOverPending();
  ASSERT_EQ(commands.size(), 1u);
  const std::vector<std::string>& a = commands[0].argv;
  // The Notify arguments as gdbus reads them: GVariant texts.
  auto parsed = [](const std::string& text) {
    GVariant* v = g_variant_parse(G_VARIANT_TYPE_STRING, text.c_str(), nullptr, nullptr, nullptr);
    std::string out = v != nullptr ? g_variant_get_string(v, nullptr) : "<unparsable>";
    if (v != nullptr) g_variant_unref(v);
    return out;
  };
  const std::size_t method = std::find(a.begin(), a.end(), "--method") - a.begin();
  ASSERT_LT(method + 7, a.size());
  EXPECT_EQ(a[method + 2], "--");
  EXPECT_EQ(parsed(a[method + 3]), "Duovex");
  EXPECT_EQ(parsed(a[method + 6]), n.title);
  EXPECT_EQ(parsed(a[method + 7]), n.text);
}

TEST(ReminderCommands, TheRealRunnerReportsTheExitAndLeavesTheGamesFilesClosed) {
  const auto run = DesktopNotificationsOptions::FromEnvironment().runCommand;
  EXPECT_TRUE(run({"true"}, true));
  EXPECT_FALSE(run({"sh", "-c", "exit 3"}, true));
  EXPECT_FALSE(run({"duovex-no-such-program"}, true));
  EXPECT_FALSE(run({"sh", "-c", "kill -9 $$"}, true)) << "killed is no success";
  EXPECT_FALSE(run({}, true));
  // A file the game has open without close-on-exec (a log, say) is not handed to the command.
  const int open = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(open, 0);
  EXPECT_TRUE(run({"sh", "-c", "test ! -e /proc/self/fd/" + std::to_string(open)}, true));
  ::close(open);
  // What a command prints goes nowhere; its reading ends at once.
  EXPECT_TRUE(run({"sh", "-c", "echo to-out; echo to-err >&2; ! read line"}, true));
}

TEST(ReminderCommands, ACommandNotWaitedForRunsOnAfterTheCall) {
  support::StoreTempDir temp;
  const std::filesystem::path done = temp.path() / "done";
  const auto run = DesktopNotificationsOptions::FromEnvironment().runCommand;
  ASSERT_TRUE(run({"sh", "-c", "sleep 0.2; touch '" + done.string() + "'"}, false));
  EXPECT_FALSE(std::filesystem::exists(done)) << "the call did not wait";
  for (int i = 0; i < 500 && !std::filesystem::exists(done); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(done));
}

TEST(ReminderCommands, AUserServiceManagerNeedsItsSocketAndSystemdRunOnThePath) {
  support::StoreTempDir temp;
  const std::filesystem::path runtime = temp.path() / "runtime", bin = temp.path() / "bin";
  std::filesystem::create_directories(runtime / "systemd");
  std::filesystem::create_directories(bin);
  support::ScopedEnvironment env;
  env.Set("XDG_RUNTIME_DIR", runtime.string());
  env.Set("PATH", "/nonexistent:" + bin.string());
  env.Set("DBUS_SESSION_BUS_ADDRESS", "");
  const auto manager = [] { return DesktopNotificationsOptions::FromEnvironment().userManager; };
  struct Case {
    const char* what;
    bool socket, program, executable, expected;
  };
  for (const Case& c :
       {Case{"neither", false, false, false, false}, Case{"the socket alone", true, false, false, false},
        Case{"a systemd-run that cannot run", true, true, false, false}, Case{"both", true, true, true, true},
        Case{"systemd-run without the socket", false, true, true, false}}) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(runtime / "systemd" / "private");
    std::filesystem::remove(bin / "systemd-run");
    if (c.socket) std::ofstream(runtime / "systemd" / "private").put('\n');
    if (c.program) {
      std::ofstream(bin / "systemd-run") << "#!/bin/sh\n";
      std::filesystem::permissions(bin / "systemd-run", c.executable ? std::filesystem::perms::owner_all
                                                                     : std::filesystem::perms::owner_read);
    }
    EXPECT_EQ(manager(), c.expected);
  }
  // A folder of that name is no program.
  std::filesystem::remove(bin / "systemd-run");
  std::filesystem::create_directories(bin / "systemd-run");
  EXPECT_FALSE(manager());
  // The bus of a systemd session, where its variable is not passed on.
  std::ofstream(runtime / "bus").put('\n');
  EXPECT_EQ(DesktopNotificationsOptions::FromEnvironment().busAddress,
            "unix:path=" + (runtime / "bus").string());
}

TEST(ReminderLibraries, TheGioTableIsCompleteAndOpenedOnce) {
  std::string error;
  const GioLibrary* gio = GioLibrary::Open(error);
  ASSERT_NE(gio, nullptr) << error;
  // The first and last function of each library's list.
  EXPECT_NE(gio->g_clear_error, nullptr);
  EXPECT_NE(gio->g_variant_new, nullptr);
  EXPECT_NE(gio->g_object_unref, nullptr);
  EXPECT_NE(gio->g_dbus_connection_new_for_address_sync, nullptr);
  EXPECT_NE(gio->g_dbus_connection_call, nullptr);
  const GioLibrary* fromWorker = nullptr;
  std::thread([&] { fromWorker = GioLibrary::Open(error); }).join();
  EXPECT_EQ(fromWorker, gio);
}

TEST(NoWayToRemind, OneLineAndNothingElse) {
  engine::Log log;
  engine::LogCapture capture(log);
  int commands = 0;
  DesktopNotificationsOptions o;
  o.runCommand = [&](const std::vector<std::string>&, bool) { return ++commands > 0; };
  {
    DesktopNotifications reminders(log, o);
    RemindersWorld game(reminders);
    game.world->NotifyPause(true);
    game.world->NotifyPause(false);
    game.world->NotifyPause(true);
    game.world->NotifyQuit();
    reminders.HandOverPending();
    EXPECT_EQ(reminders.pendingCount(), 0u);
  }
  EXPECT_EQ(commands, 0);
  EXPECT_EQ(capture.lines(), std::vector<std::string>{
                                 "reminders: no session bus and no user service manager; reminders are off"});
}

TEST(NoWayToRemind, ABusThatCannotBeReachedIsOneLineAndNoCrash) {
  engine::Log log;
  engine::LogCapture capture(log);
  DesktopNotificationsOptions o;
  o.busAddress = "unix:path=/nonexistent/duovex-test-bus";
  DesktopNotifications reminders(log, o);
  RemindersWorld game(reminders);
  game.world->NotifyPause(true);
  game.world->NotifyQuit();
  reminders.HandOverPending();
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.lines()[0].starts_with("reminders: cannot reach the session bus"));
}

// Needs a session bus: run under dbus-run-session (CI does); skipped without one.
class DesktopSessionBus : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr || *address == '\0') GTEST_SKIP() << "no session bus";
    bus = address;
    server.emplace(bus);
    if (!server->ok()) GTEST_SKIP() << "another notification service owns the name on this bus";
  }
  DesktopNotificationsOptions Options(double longestSeconds) {
    DesktopNotificationsOptions o;
    o.busAddress = bus;
    o.delayScale = longestSeconds / 604800.0;
    return o;
  }
  std::string bus;
  std::optional<support::RecordingNotificationServer> server;
};

TEST_F(DesktopSessionBus, GoingAwayShowsTheEightRemindersAsTheirDelaysPass) {
  engine::Log log;
  DesktopNotifications reminders(log, Options(1.0));
  RemindersWorld game(reminders);
  game.world->NotifyPause(true);
  ASSERT_EQ(server->WaitFor(8, 10s), 8u);
  const engine::Localization& t = game.texts;
  // By delay: rows 3, 8, 7, 4, 5, 1, 6, 2.
  const std::vector<std::string> texts{t.GetText("Notice01"), t.GetText("Notice02"), t.GetText("Notice01"),
                                       t.GetText("Notice02"), t.GetText("Notice03"), t.GetText("Notice03"),
                                       t.GetText("Notice04"), t.GetText("Notice04")};
  const std::vector<support::ShownNotification> shown = server->shown();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown[i].appName, "Duovex");
    EXPECT_EQ(shown[i].title, t.GetText("NoticeTitle"));
    EXPECT_EQ(shown[i].text, texts[i]);
  }
  EXPECT_EQ(reminders.pendingCount(), 0u);
}

TEST_F(DesktopSessionBus, ComingBackDropsTheRemindersNotShownYet) {
  engine::Log log;
  DesktopNotifications reminders(log, Options(2.0));
  RemindersWorld game(reminders);
  game.world->NotifyPause(true);
  // The first three come within 0.14 s, the fourth at 0.29 s.
  ASSERT_EQ(server->WaitFor(3, 10s), 3u);
  game.world->NotifyPause(false);
  EXPECT_EQ(reminders.pendingCount(), 0u);
  EXPECT_EQ(server->WaitFor(4, 2500ms), 3u);
}

TEST_F(DesktopSessionBus, TheTimersCommandShowsItsReminder) {
  // What a transient timer runs when it is due, run here at once against the same bus.
  engine::Log log;
  std::vector<std::string> timer;
  DesktopNotificationsOptions o;
  o.userManager = true;
  o.runCommand = [&](const std::vector<std::string>& argv, bool) {
    timer = argv;
    return true;
  };
  DesktopNotifications reminders(log, o);
  reminders.Send({120.0, "It's time", "Ready for \"one more\"?\n100%", {}, 0});
  reminders.HandOverPending();
  const auto gdbus = std::find(timer.begin(), timer.end(), "gdbus");
  ASSERT_NE(gdbus, timer.end());
  std::vector<char*> argv;
  for (auto it = gdbus; it != timer.end(); ++it) argv.push_back(it->data());
  argv.push_back(nullptr);
  gint status = 0;
  ASSERT_TRUE(g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                           nullptr, &status, nullptr));
  ASSERT_EQ(server->WaitFor(1, 5s), 1u);
  EXPECT_EQ(server->shown()[0].title, "It's time");
  EXPECT_EQ(server->shown()[0].text, "Ready for \"one more\"?\n100%");
}

}  // namespace
}  // namespace platform
