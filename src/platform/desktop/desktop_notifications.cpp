#include "platform/desktop/desktop_notifications.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>

#include "engine/core/log.hpp"
#include "platform/desktop/gio_library.hpp"

extern char** environ;

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

// Runs argv[0] found on PATH with its output dropped, and none of the game's files open (its log, its
// store). Spawned directly rather than through GLib, whose libraries the first start-up cancel would
// otherwise open.
bool RunCommand(const std::vector<std::string>& argv, bool wait) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  pid_t child = 0;
  const int failed = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  if (!wait) {
    // Reaped beside the game, so that it leaves no zombie behind.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether an executable file of this name is in a folder of PATH.
bool OnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t colon = folders.find(':');
    std::string_view folder = folders.substr(0, colon);
    if (folder.empty()) folder = ".";
    const std::string file = std::string(folder) + "/" + std::string(program);
    struct stat info {};
    if (stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(file.c_str(), X_OK) == 0)
      return true;
    if (colon == std::string_view::npos) return false;
    folders.remove_prefix(colon + 1);
  }
}

// `text` as a GVariant text of a string, the form gdbus reads its arguments in: in single quotes, with
// quotes, backslashes and control characters escaped.
std::string GVariantString(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\'':
        out += "\\'";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "'";
}

std::string SessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0')
    return address;
  // The user's bus of a systemd session, where the variable is not passed on.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
    std::error_code ec;
    const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
    if (std::filesystem::exists(socket, ec)) return "unix:path=" + socket.string();
  }
  return {};
}

bool UserManagerRuns() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime != '/') return false;
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::path(runtime) / "systemd" / "private", ec)) return false;
  return OnPath("systemd-run");
}

}  // namespace

DesktopNotificationsOptions DesktopNotificationsOptions::FromEnvironment() {
  DesktopNotificationsOptions o;
  o.busAddress = SessionBusAddress();
  o.userManager = UserManagerRuns();
  o.runCommand = RunCommand;
  return o;
}

// Owns a connection to the session bus and a thread with its own GLib main context, where one timeout
// source per reminder calls Notify when it fires. Everything GLib here happens on that thread; the main
// thread only hands it work through g_main_context_invoke.
class DesktopNotifications::Shower {
 public:
  static std::unique_ptr<Shower> Connect(const GioLibrary& gio, const std::string& address,
                                         std::string& error) {
    GError* e = nullptr;
    GDBusConnection* bus = gio.g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &e);
    if (bus == nullptr) {
      error = e != nullptr ? e->message : "unknown error";
      gio.g_clear_error(&e);
      return nullptr;
    }
    return std::unique_ptr<Shower>(new Shower(gio, bus));
  }

  ~Shower() {
    Invoke([](Shower& s) { s.gio_.g_main_loop_quit(s.loop_); });
    thread_.join();
    gio_.g_main_loop_unref(loop_);
    gio_.g_main_context_unref(context_);
    gio_.g_object_unref(bus_);
  }

  void Show(const std::string& appName, const std::string& icon, const engine::LocalNotification& n,
            std::chrono::milliseconds delay) {
    Invoke([appName, icon, n, delay](Shower& s) {
      const GioLibrary& gio = s.gio_;
      GSource* timer = gio.g_timeout_source_new(static_cast<guint>(std::max<long long>(0, delay.count())));
      auto* job = new Job{&s, appName, icon, n.title, n.text, timer};
      gio.g_source_set_callback(timer, &Shower::Fire, job, [](gpointer j) { delete static_cast<Job*>(j); });
      gio.g_source_attach(timer, s.context_);
      s.timers_.push_back(timer);
    });
  }

  void CancelAll() {
    Invoke([](Shower& s) { s.DropTimers(); });
  }

 private:
  struct Job {
    Shower* shower;
    std::string appName, icon, title, text;
    GSource* timer;
  };

  Shower(const GioLibrary& gio, GDBusConnection* bus)
      : gio_(gio),
        bus_(bus),
        context_(gio.g_main_context_new()),
        loop_(gio.g_main_loop_new(context_, FALSE)) {
    thread_ = std::thread([this] {
      gio_.g_main_context_push_thread_default(context_);
      gio_.g_main_loop_run(loop_);
      DropTimers();
      gio_.g_main_context_pop_thread_default(context_);
    });
  }

  void DropTimers() {
    for (GSource* t : timers_) {
      gio_.g_source_destroy(t);
      gio_.g_source_unref(t);
    }
    timers_.clear();
  }

  static gboolean Fire(gpointer data) {
    auto* job = static_cast<Job*>(data);
    Shower& s = *job->shower;
    const GioLibrary& gio = s.gio_;
    // The type's text itself: GLib's G_VARIANT_TYPE macro calls a checking function of the library.
    const auto* dictionary = reinterpret_cast<const GVariantType*>("a{sv}");
    GVariantBuilder hints;
    gio.g_variant_builder_init(&hints, dictionary);
    gio.g_variant_builder_add(&hints, "{sv}", "desktop-entry", gio.g_variant_new_string("duovex"));
    gio.g_variant_builder_add(&hints, "{sv}", "category", gio.g_variant_new_string("im.received"));
    // Fire and forget: the reply only carries the id the service gave the reminder.
    gio.g_dbus_connection_call(
        s.bus_, kService, kPath, kService, "Notify",
        gio.g_variant_new("(susssasa{sv}i)", job->appName.c_str(), 0u, job->icon.c_str(), job->title.c_str(),
                          job->text.c_str(), nullptr, &hints, -1),
        nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
    auto& timers = s.timers_;
    timers.erase(std::remove(timers.begin(), timers.end(), job->timer), timers.end());
    gio.g_source_unref(job->timer);
    return G_SOURCE_REMOVE;
  }

  template <class Fn>
  void Invoke(Fn fn) {
    struct Call {
      Shower* shower;
      Fn fn;
    };
    gio_.g_main_context_invoke_full(
        context_, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          auto* call = static_cast<Call*>(data);
          call->fn(*call->shower);
          return G_SOURCE_REMOVE;
        },
        new Call{this, std::move(fn)}, [](gpointer data) { delete static_cast<Call*>(data); });
  }

  const GioLibrary& gio_;
  GDBusConnection* bus_;
  GMainContext* context_;
  GMainLoop* loop_;
  std::vector<GSource*> timers_;  // touched on the thread only
  std::thread thread_;
};

DesktopNotifications::DesktopNotifications(engine::Log& log, DesktopNotificationsOptions options)
    : log_(log), options_(std::move(options)) {
  if (!options_.runCommand) options_.runCommand = RunCommand;
  if (options_.busAddress.empty() && !options_.userManager) {
    log_.Write("reminders: no session bus and no user service manager; reminders are off");
    return;
  }
}

bool DesktopNotifications::ReachBus() {
  // Connected at the first reminder, not at start-up: most runs never go to the background.
  if (!shower_ && !busTried_ && !options_.busAddress.empty()) {
    busTried_ = true;
    std::string error;
    if (const GioLibrary* gio = GioLibrary::Open(error); gio == nullptr) {
      log_.Write("reminders: cannot show reminders on the session bus without GIO (" + error + ")");
    } else if (shower_ = Shower::Connect(*gio, options_.busAddress, error); !shower_) {
      log_.Write("reminders: cannot reach the session bus (" + error + ")");
    }
  }
  return shower_ != nullptr;
}

DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::Send(const engine::LocalNotification& n) {
  const bool onBus = !handedOver_ && ReachBus();
  if (handedOver_ || (!onBus && !options_.userManager)) return;
  const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::duration<double>(n.delaySeconds * options_.delayScale));
  pending_.push_back({Clock::now() + delay, n});
  if (onBus) shower_->Show(options_.appName, options_.icon, n, delay);
}

void DesktopNotifications::CancelAll() {
  if (handedOver_) return;
  pending_.clear();
  if (shower_) shower_->CancelAll();
  // The first cancel of a run also stops the timers an earlier run left with the service manager.
  if (!cancelledTimers_ && options_.userManager) {
    options_.runCommand({"systemctl", "--user", "--quiet", "stop", options_.unitPrefix + "-*.timer"}, false);
  }
  cancelledTimers_ = true;
}

std::size_t DesktopNotifications::pendingCount() const {
  const auto now = Clock::now();
  return static_cast<std::size_t>(
      std::count_if(pending_.begin(), pending_.end(), [now](const Pending& p) { return p.due > now; }));
}

std::vector<std::string> DesktopNotifications::TimerCommand(const Pending& p, int index,
                                                            double seconds) const {
  const long long stamp =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  std::vector<std::string> command{
      "systemd-run",
      "--user",
      "--quiet",
      "--collect",
      "--unit=" + options_.unitPrefix + "-" + std::to_string(stamp) + "-" + std::to_string(index),
      "--on-active=" + std::to_string(static_cast<long long>(std::ceil(std::max(1.0, seconds)))) + "s",
      "--timer-property=AccuracySec=1s",
      "gdbus",
      "call",
      "--session",
      "--dest",
      kService,
      "--object-path",
      kPath,
      "--method",
      std::string(kService) + ".Notify",
      "--",  // the arguments follow, each read as a GVariant text; "-1" is one of them, not an option
      GVariantString(options_.appName),
      "0",
      GVariantString(options_.icon),
      GVariantString(p.notification.title),
      GVariantString(p.notification.text),
      "[]",
      "{}",
      "-1"};
  // The service manager expands "$NAME" and "${NAME}" in the command it starts (a "%" is left as it is in a
  // unit made over the bus): a "$" in a reminder's text is doubled, which the manager reads as one "$".
  for (auto arg = std::find(command.begin(), command.end(), "gdbus"); arg != command.end(); ++arg) {
    for (std::size_t at = arg->find('$'); at != std::string::npos; at = arg->find('$', at + 2))
      arg->insert(at, 1, '$');
  }
  return command;
}

void DesktopNotifications::HandOverPending() {
  if (handedOver_) return;
  handedOver_ = true;
  shower_.reset();  // from now on only the service manager shows reminders
  const auto now = Clock::now();
  std::vector<Pending> left;
  for (const Pending& p : pending_) {
    if (p.due > now) left.push_back(p);
  }
  pending_.clear();
  if (left.empty()) return;
  if (!options_.userManager) {
    log_.Write("reminders: no user service manager; " + std::to_string(left.size()) +
               " pending reminders end with the game");
    return;
  }
  int handed = 0;
  for (std::size_t i = 0; i < left.size(); ++i) {
    const double seconds = std::chrono::duration<double>(left[i].due - now).count();
    if (options_.runCommand(TimerCommand(left[i], static_cast<int>(i), seconds), true)) ++handed;
  }
  log_.Write("reminders: " + std::to_string(handed) + " of " + std::to_string(left.size()) +
             " handed to the user's service manager");
}

}  // namespace platform
