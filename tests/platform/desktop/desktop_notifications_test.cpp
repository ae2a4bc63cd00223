// Reminders on the desktop: the service-manager hand-over at quit and its cancel at the next start, the
// line where there is no way to remind, and, against a real session bus with a recording notification
// service and service manager, the eight reminders shown when their (scaled) delays pass, the rest dropped
// on return, and the timers as the manager receives them.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/text/localization.hpp"
#include "platform/desktop/desktop_notifications.hpp"
#include "platform/desktop/systemd_library.hpp"
#include "services/notification.hpp"
#include "support/bus_services.hpp"
#include "support/scoped_environment.hpp"
#include "support/temp_dir.hpp"

namespace platform {
namespace {

using namespace std::chrono_literals;

// The eight rows of the game's schedule, as the game hands them over.
class RemindersWorld {
 public:
  // The component gets its service in the set-up callback instead of after creation, because
  // creating it is already expected to cancel old reminders through that service.
  explicit RemindersWorld(engine::LocalNotifications& service) : texts(log) {
    texts.LoadFile(std::string(DUOVEX_ASSETS_DIR) + "/texts.tsv");
    world = std::make_unique<engine::World>(log, store);
    world->SetLocalization(&texts);
    world->CreateNode("Notification")
        .AddComponentWith<Vessik::Plus::Notification>(
            [&](Vessik::Plus::Notification& n) { n.service = &service; });
  }
  // The order of these members matters: texts is built from log, and world, which points to texts
  // and uses log and store, comes last so that it is destroyed first.
  engine::Log log;
  engine::MemoryStore store;
  engine::Localization texts;
  std::unique_ptr<engine::World> world;
};

// A service manager that records what it is given; a stop can be held back to show who waits for it.
class RecordingTimers : public ReminderTimers {
 public:
  // The timer is recorded before the refusal is decided, so started counts attempts, not
  // successes. The error text is written just on refusal.
  bool Start(const TransientTimer& timer, std::string& error) override {
    std::lock_guard lock(mutex_);
    started.push_back(timer);
    if (refuse) error = "refused";
    return !refuse;
  }
  // Waiting gives up the mutex, so Release can take it while a stop is held. The pattern is
  // recorded after the wait, which means a held stop does not show in stops yet.
  void StopAll(const std::string& pattern) override {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return !holdStops; });
    stops.push_back(pattern);
  }
  void Release() {
    {
      // The flag changes under the mutex, so a StopAll between testing it and going to sleep
      // cannot miss the wake-up.
      std::lock_guard lock(mutex_);
      holdStops = false;
    }
    released_.notify_all();
  }
  // Tests read these lists without the mutex, so they must first reach a point where no other
  // thread can still be adding to them, such as the end of the hand-over or the destruction of the
  // notifications object.
  std::vector<TransientTimer> started;
  std::vector<std::string> stops;
  bool refuse = false;
  bool holdStops = false;

 private:
  std::mutex mutex_;
  std::condition_variable released_;
};

// What the service manager makes of a command line given over D-Bus: its `$$` stand for `$`.
std::vector<std::string> AsTheManagerRunsIt(std::vector<std::string> argv) {
  // Each pair of dollars gives one and a lone dollar stays: "Title $$1" becomes "Title $1", and
  // "$$$$" becomes "$$". The first dollar is copied and the index then skips its partner, so a
  // partner is not taken as the start of another pair.
  for (std::string& a : argv) {
    std::string out;
    for (std::size_t i = 0; i < a.size(); ++i) {
      out += a[i];
      if (a[i] == '$' && i + 1 < a.size() && a[i + 1] == '$') ++i;
    }
    a = out;
  }
  return argv;
}

class HandOver : public ::testing::Test {
 protected:
  // No bus address is set, so reminders are not shown while the test runs; they stay pending until
  // HandOverPending passes them to the recorder.
  DesktopNotificationsOptions Options() {
    DesktopNotificationsOptions o;
    o.timers = timers;
    o.notifyProgram = "/usr/bin/busctl";
    return o;
  }
  // Ownership is shared with the options, so the recorder can still be read after the
  // notifications object is gone.
  std::shared_ptr<RecordingTimers> timers = std::make_shared<RecordingTimers>();
  engine::Log log;
  engine::LogCapture capture{log};
};

// Both cancels run while the stop is held, and Release comes after them, so a CancelAll that
// waited for the manager would hang the test. The inner block ends before the check because
// destroying the object must see the stop through. One recorded pattern for two cancels shows that
// the second asks for nothing more.
TEST_F(HandOver, TheFirstCancelStopsTheTimersAnEarlierRunLeftWithoutStartUpWaitingForIt) {
  timers->holdStops = true;  // a manager that takes its time
  {
    DesktopNotifications reminders(log, Options());
    reminders.CancelAll();  // returns at once, the manager still busy
    reminders.CancelAll();
    timers->Release();
  }
  EXPECT_EQ(timers->stops, std::vector<std::string>{"duovex-reminder-*.timer"});
}

// Going away schedules the eight rows and quitting schedules them again with no cancel in between,
// which makes 16. They reach the recorder in the order they were sent, not sorted by delay.
TEST_F(HandOver, AtQuitEveryPendingReminderBecomesATransientTimer) {
  DesktopNotifications reminders(log, Options());
  RemindersWorld game(reminders);  // its creation cancels
  game.world->NotifyPause(true);
  game.world->NotifyQuit();
  reminders.HandOverPending();
  ASSERT_EQ(timers->stops.size(), 1u) << "the start-up cancel went first";
  ASSERT_EQ(timers->started.size(), 16u) << "away, then quit: the eight twice";
  // Seconds, in the order of the schedule's rows. The index modulo 8 covers both rounds: timer 9
  // is row 2 of the second round and is due after 604800 seconds.
  const long long delays[] = {259200, 604800, 4500, 86400, 150000, 300000, 40000, 20000};
  const engine::Localization& t = game.texts;
  for (std::size_t i = 0; i < timers->started.size(); ++i) {
    const TransientTimer& timer = timers->started[i];
    SCOPED_TRACE(i);
    EXPECT_TRUE(timer.unit.starts_with("duovex-reminder-")) << timer.unit;
    // A second or so may have passed since the reminder was handed over.
    EXPECT_TRUE(timer.seconds == delays[i % 8] || timer.seconds == delays[i % 8] - 1) << timer.seconds;
    // The size is asserted before indexing. Word 12 is the title, after the program, the call's
    // address and signature, the application name, a zero and the icon. It equals the plain text
    // as long as that holds no dollar, since dollars are doubled in the command.
    ASSERT_EQ(timer.command.size(), 17u);
    EXPECT_EQ(timer.command[0], "/usr/bin/busctl");
    EXPECT_EQ(timer.command[12], t.GetText("NoticeTitle"));
  }
  EXPECT_NE(timers->started[0].unit, timers->started[1].unit) << "unit names are unique within the hand-over";
  EXPECT_TRUE(capture.Contains("reminders: 16 of 16 handed to the user's service manager"));

  // Nothing from this process after the hand-over.
  reminders.Send({});
  // This cancel must not reach the manager: the pattern used for stopping would also match the
  // units just handed over and remove the reminders meant to outlive the process.
  reminders.CancelAll();
  reminders.HandOverPending();
  EXPECT_EQ(timers->started.size(), 16u);
  EXPECT_EQ(timers->stops.size(), 1u);
}

// The text in brackets is the error that the recorder's Start fills in, so this also checks that
// the reason travels from the timers to the log line.
TEST_F(HandOver, ARefusingManagerIsOneLineWithItsReason) {
  timers->refuse = true;
  DesktopNotifications reminders(log, Options());
  reminders.Send({60.0, "Title", "Text", {}, 0});
  reminders.HandOverPending();
  EXPECT_TRUE(capture.Contains("reminders: 0 of 1 handed to the user's service manager (refused)"));
}

// The command goes through the manager's dollar handling before it is compared, so TimerCommand
// must double dollars and leave the rest alone. The text's "$$" travels as "$$$$" and comes back
// as "$$", while a doubled percent sign would stay doubled and fail. The "--" ends busctl's
// options, so the closing "-1" is read as a value. The two zeros before it are the lengths of the
// empty action and hint arrays.
TEST_F(HandOver, TheTimersCommandCarriesTheTextsAsTheyAreToTheNotifyCall) {
  DesktopNotifications reminders(log, Options());
  engine::LocalNotification n;
  n.title = "It's \"time\" for $HOME";
  n.text = "line one\nline two \\ 100% %n ${USER} $$ \t\x01 \u00e9\u0645\u4e2d \U0001F514 -1";
  const std::vector<std::string> argv = AsTheManagerRunsIt(reminders.TimerCommand(n));
  EXPECT_EQ(argv, (std::vector<std::string>{
                      "/usr/bin/busctl", "--user", "--", "call", "org.freedesktop.Notifications",
                      "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "Notify",
                      "susssasa{sv}i", "Duovex", "0", "appointment-soon", n.title, n.text, "0", "0", "-1"}));
}

TEST(ReminderEnvironment, AUserServiceManagerNeedsItsSocketAndBusctlOnThePath) {
  support::TempDir temp;
  const std::filesystem::path runtime = temp.path() / "runtime", bin = temp.path() / "bin";
  std::filesystem::create_directories(runtime / "systemd");
  std::filesystem::create_directories(bin);
  support::ScopedEnvironment env;
  env.Set("XDG_RUNTIME_DIR", runtime.string());
  // The first folder does not exist, so the search must carry on to the next entry of the path.
  env.Set("PATH", "/nonexistent:" + bin.string());
  env.Set("DBUS_SESSION_BUS_ADDRESS", "");
  // The environment is read afresh on each call, since the files below change from case to case.
  const auto manager = [] { return DesktopNotificationsOptions::FromEnvironment().hasManager(); };
  struct Case {
    const char* what;
    bool socket, program, executable, expected;
  };
  for (const Case& c :
       {Case{"neither", false, false, false, false}, Case{"the socket alone", true, false, false, false},
        Case{"a busctl that cannot run", true, true, false, false}, Case{"both", true, true, true, true},
        Case{"busctl without the socket", false, true, true, false}}) {
    SCOPED_TRACE(c.what);
    // Each case starts with neither file present; removing one that is absent is not an error.
    std::filesystem::remove(runtime / "systemd" / "private");
    std::filesystem::remove(bin / "busctl");
    // A plain file stands in for the socket, so the lookup goes by the path being there, not by
    // its file type or by connecting to it.
    if (c.socket) std::ofstream(runtime / "systemd" / "private").put('\n');
    if (c.program) {
      std::ofstream(bin / "busctl") << "#!/bin/sh\n";
      std::filesystem::permissions(bin / "busctl", c.executable ? std::filesystem::perms::owner_all
                                                                : std::filesystem::perms::owner_read);
    }
    EXPECT_EQ(manager(), c.expected);
  }
  // The last case left an executable busctl without the socket, so adding the socket file
  // completes the pair.
  std::ofstream(runtime / "systemd" / "private").put('\n');
  const DesktopNotificationsOptions found = DesktopNotificationsOptions::FromEnvironment();
  EXPECT_EQ(found.managerAddress, "unix:path=" + (runtime / "systemd" / "private").string());
  EXPECT_FALSE(found.managerOnBus) << "the manager's own socket: no message bus in between";
  EXPECT_EQ(found.notifyProgram, (bin / "busctl").string());
  // A folder of that name is no program.
  std::filesystem::remove(bin / "busctl");
  // Folders normally carry execute permission too, so a check of that permission alone would
  // accept this one.
  std::filesystem::create_directories(bin / "busctl");
  EXPECT_FALSE(manager());
  // The bus of a systemd session, where its variable is not passed on.
  std::ofstream(runtime / "bus").put('\n');
  // DBUS_SESSION_BUS_ADDRESS is still set but empty, and that must count as not given for the
  // address to come from the runtime folder.
  EXPECT_EQ(DesktopNotificationsOptions::FromEnvironment().busAddress,
            "unix:path=" + (runtime / "bus").string());
}

// A non-null last entry shows that loading did not stop part of the way through the list. The same
// pointer from a second thread shows one table shared by the process, not one per thread.
TEST(ReminderLibraries, TheSystemdTableIsCompleteAndOpenedOnce) {
  std::string error;
  const SystemdLibrary* sd = SystemdLibrary::Open(error);
  ASSERT_NE(sd, nullptr) << error;
  // The first and last function of the list.
  EXPECT_NE(sd->sd_id128_get_machine_app_specific, nullptr);
  EXPECT_NE(sd->sd_bus_error_free, nullptr);
  const SystemdLibrary* fromWorker = nullptr;
  // The thread writes to locals of this test by reference, so it is joined before they are read or
  // go out of scope.
  std::thread([&] { fromWorker = SystemdLibrary::Open(error); }).join();
  EXPECT_EQ(fromWorker, sd);
}

// Leaving, returning, leaving again and quitting must add nothing to the single line, and nothing
// may pile up as pending. The inner block ends before the lines are compared, so anything logged
// during destruction would count as well.
TEST(NoWayToRemind, OneLineAndNothingElse) {
  engine::Log log;
  engine::LogCapture capture(log);
  {
    DesktopNotifications reminders(log, DesktopNotificationsOptions{});
    RemindersWorld game(reminders);
    game.world->NotifyPause(true);
    game.world->NotifyPause(false);
    game.world->NotifyPause(true);
    game.world->NotifyQuit();
    reminders.HandOverPending();
    EXPECT_EQ(reminders.pendingCount(), 0u);
  }
  EXPECT_EQ(capture.lines(), std::vector<std::string>{
                                 "reminders: no session bus and no user service manager; reminders are off"});
}

// Sixteen reminders are sent towards a socket that does not exist, yet the failure is reported
// once. The end of the line depends on the system's error text, so just its beginning is compared.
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
  EXPECT_TRUE(capture.lines()[0].starts_with("reminders: cannot reach the session bus"))
      << capture.lines()[0];
}

// Both the cancel and the hand-over fail to reach the manager. The one line allowed is the
// hand-over's, so the failed cancel has to stay silent.
TEST(NoWayToRemind, AManagerThatCannotBeReachedIsOneLineAtQuit) {
  engine::Log log;
  engine::LogCapture capture(log);
  DesktopNotificationsOptions o;
  o.managerAddress = "unix:path=/nonexistent/duovex-test-manager";
  o.notifyProgram = "/usr/bin/busctl";
  DesktopNotifications reminders(log, o);
  reminders.CancelAll();
  reminders.Send({60.0, "Title", "Text", {}, 0});
  reminders.HandOverPending();
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.lines()[0].starts_with("reminders: 0 of 1 handed to the user's service manager ("))
      << capture.lines()[0];
}

// Needs a session bus: run under dbus-run-session (CI does); skipped without one.
class DesktopSessionBus : public ::testing::Test {
 protected:
  // The address is checked first because the recording server needs a bus to connect to. A service
  // that already owns the notification name would receive the reminders in its place, so the test
  // is skipped then.
  void SetUp() override {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr || *address == '\0') GTEST_SKIP() << "no session bus";
    bus = address;
    server.emplace(bus);
    if (!server->ok()) GTEST_SKIP() << "another notification service owns the name on this bus";
  }
  // The longest delay of the schedule, 604800 seconds, is scaled to the given length and the
  // others shrink with it. With 1.0 the 20000-second reminder comes after about 0.03 s.
  DesktopNotificationsOptions Options(double longestSeconds) {
    DesktopNotificationsOptions o;
    o.busAddress = bus;
    o.delayScale = longestSeconds / 604800.0;
    return o;
  }
  std::string bus;
  std::optional<support::RecordingNotificationServer> server;
};

// Just the pause is sent, so one round of eight is expected. They must arrive by delay, although
// they are sent in row order with the three-day reminder first.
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
    EXPECT_EQ(shown[i].icon, "appointment-soon");
    EXPECT_EQ(shown[i].title, t.GetText("NoticeTitle"));
    EXPECT_EQ(shown[i].text, texts[i]);
    EXPECT_EQ(shown[i].hints, (std::vector<std::string>{"desktop-entry", "category"}));
  }
  // A reminder that has been shown must leave the pending list, or it would be handed over again
  // at quit.
  EXPECT_EQ(reminders.pendingCount(), 0u);
}

// At this scale the third reminder is due at 0.13 s and the fourth at 0.29 s, so the return has to
// be handled within that gap.
TEST_F(DesktopSessionBus, ComingBackDropsTheRemindersNotShownYet) {
  engine::Log log;
  DesktopNotifications reminders(log, Options(2.0));
  RemindersWorld game(reminders);
  game.world->NotifyPause(true);
  // The first three come within 0.14 s, the fourth at 0.29 s.
  ASSERT_EQ(server->WaitFor(3, 10s), 3u);
  game.world->NotifyPause(false);
  EXPECT_EQ(reminders.pendingCount(), 0u);
  // This wait is meant to run out. The longest reminder would have been due at 2 s, so 2.5 s of
  // quiet covers all five that were dropped.
  EXPECT_EQ(server->WaitFor(4, 2500ms), 3u);
}

TEST_F(DesktopSessionBus, TheTimersCommandShowsItsReminder) {
  // What a transient timer runs when it is due, run here at once against the same bus.
  engine::Log log;
  DesktopNotificationsOptions o;
  // A bare name suffices because the spawn below searches the path. No bus address is given
  // either: building the command needs no connection, and busctl finds the bus by its own means.
  o.notifyProgram = "busctl";
  DesktopNotifications reminders(log, o);
  const engine::LocalNotification n{120.0, "It's $time", "Ready for \"one more\"?\n100% -1 %n", {}, 0};
  std::vector<std::string> command = AsTheManagerRunsIt(reminders.TimerCommand(n));
  // The pointers lead into the strings of command, which must stay alive and unchanged until the
  // call returns. The closing null marks the end of the arguments.
  std::vector<char*> argv;
  for (std::string& a : command) argv.push_back(a.data());
  argv.push_back(nullptr);
  gint status = 0;
  // Success here means that the program was started and waited for. That the reminder was really
  // shown is proved by its arrival at the recording server.
  ASSERT_TRUE(g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                           nullptr, &status, nullptr));
  ASSERT_EQ(server->WaitFor(1, 5s), 1u);
  EXPECT_EQ(server->shown()[0].title, n.title);
  EXPECT_EQ(server->shown()[0].text, n.text);
}

// The service manager's side of the hand-over and the cancel, as sd-bus sends them; a stand-in manager on the
// session bus records them.
class DesktopServiceManager : public DesktopSessionBus {
 protected:
  void SetUp() override {
    DesktopSessionBus::SetUp();
    // A skip in the base set-up returns from that function alone, so without this check the
    // manager would be created with no usable bus.
    if (IsSkipped()) return;
    manager.emplace(bus);
    if (!manager->ok()) GTEST_SKIP() << "another service manager owns the name on this bus";
  }
  DesktopNotificationsOptions ManagerOptions() {
    DesktopNotificationsOptions o;
    o.managerAddress = bus;
    o.managerOnBus = true;
    o.notifyProgram = "/usr/bin/busctl";
    return o;
  }
  std::optional<support::RecordingServiceManager> manager;
};

TEST_F(DesktopServiceManager, AReminderLeftAtQuitIsATimerThatStartsItsNotifyCallOnce) {
  engine::Log log;
  engine::LogCapture capture(log);
  DesktopNotifications reminders(log, ManagerOptions());
  const engine::LocalNotification n{90.0, "Title $1", "Text", {}, 0};
  reminders.Send(n);
  reminders.HandOverPending();
  EXPECT_TRUE(capture.Contains("reminders: 1 of 1 handed to the user's service manager"));
  const std::vector<support::StartedTimer> started = manager->started();
  ASSERT_EQ(started.size(), 1u);
  const support::StartedTimer& t = started[0];
  EXPECT_TRUE(t.unit.starts_with("duovex-reminder-") && t.unit.ends_with("-0.timer")) << t.unit;
  EXPECT_EQ(t.mode, "fail");
  // Six is the length of ".timer": the unit ending in "-0.timer" must start the service of the
  // same name ending in "-0.service".
  EXPECT_EQ(t.service, t.unit.substr(0, t.unit.size() - 6) + ".service");
  // Whole seconds are handed over, so 90 s arrives as 90,000,000 microseconds, or as 89,000,000 if
  // a moment passed between sending and handing over.
  EXPECT_TRUE(t.onActiveMicros == 90'000'000u || t.onActiveMicros == 89'000'000u) << t.onActiveMicros;
  EXPECT_EQ(t.accuracyMicros, 1'000'000u);
  EXPECT_FALSE(t.remainAfterElapse) << "the timer goes once it has run";
  EXPECT_EQ(t.collect, "inactive-or-failed");
  EXPECT_EQ(t.description, "Duovex reminder");
  EXPECT_EQ(t.program, "/usr/bin/busctl");
  EXPECT_EQ(t.command, reminders.TimerCommand(n));
  EXPECT_EQ(t.command[12], "Title $$1") << "the manager would expand $1";
}

// Two of the three loaded timers match the reminders' pattern. The cancel returns before the
// manager has answered, so the test waits for two stops before comparing names; the other
// application's timer must not be among them.
TEST_F(DesktopServiceManager, TheFirstCancelStopsOnlyTheRemindersTimersAnEarlierRunLeft) {
  manager->Load("duovex-reminder-1-0.timer");
  manager->Load("duovex-reminder-1-1.timer");
  manager->Load("other-app.timer");
  engine::Log log;
  DesktopNotifications reminders(log, ManagerOptions());
  reminders.CancelAll();
  ASSERT_EQ(manager->WaitForStops(2, 5s), 2u);
  EXPECT_EQ(manager->stopped(),
            (std::vector<std::string>{"duovex-reminder-1-0.timer", "duovex-reminder-1-1.timer"}));
}

}  // namespace
}  // namespace platform
