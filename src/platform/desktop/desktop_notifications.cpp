#include "platform/desktop/desktop_notifications.hpp"

#include <gio/gio.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/log.hpp"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

bool RunCommand(const std::vector<std::string>& argv, bool wait) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto flags =
      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
  GError* error = nullptr;
  if (!wait) {
    const bool started =
        g_spawn_async(nullptr, args.data(), nullptr, flags, nullptr, nullptr, nullptr, &error);
    g_clear_error(&error);
    return started;
  }
  gint status = 0;
  const bool ran =
      g_spawn_sync(nullptr, args.data(), nullptr, flags, nullptr, nullptr, nullptr, nullptr, &status, &error);
  g_clear_error(&error);
  return ran && g_spawn_check_wait_status(status, nullptr);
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
  gchar* found = g_find_program_in_path("systemd-run");
  const bool have = found != nullptr;
  g_free(found);
  return have;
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
  static std::unique_ptr<Shower> Connect(const std::string& address, std::string& error) {
    GError* e = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &e);
    if (bus == nullptr) {
      error = e != nullptr ? e->message : "unknown error";
      g_clear_error(&e);
      return nullptr;
    }
    return std::unique_ptr<Shower>(new Shower(bus));
  }

  ~Shower() {
    Invoke([](Shower& s) { g_main_loop_quit(s.loop_); });
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
    g_object_unref(bus_);
  }

  void Show(const std::string& appName, const std::string& icon, const engine::LocalNotification& n,
            std::chrono::milliseconds delay) {
    Invoke([appName, icon, n, delay](Shower& s) {
      GSource* timer = g_timeout_source_new(static_cast<guint>(std::max<long long>(0, delay.count())));
      auto* job = new Job{&s, appName, icon, n.title, n.text, timer};
      g_source_set_callback(timer, &Shower::Fire, job, [](gpointer j) { delete static_cast<Job*>(j); });
      g_source_attach(timer, s.context_);
      s.timers_.push_back(timer);
    });
  }

  void CancelAll() {
    Invoke([](Shower& s) {
      for (GSource* t : s.timers_) {
        g_source_destroy(t);
        g_source_unref(t);
      }
      s.timers_.clear();
    });
  }

 private:
  struct Job {
    Shower* shower;
    std::string appName, icon, title, text;
    GSource* timer;
  };

  explicit Shower(GDBusConnection* bus)
      : bus_(bus), context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)) {
    thread_ = std::thread([this] {
      g_main_context_push_thread_default(context_);
      g_main_loop_run(loop_);
      for (GSource* t : timers_) {
        g_source_destroy(t);
        g_source_unref(t);
      }
      timers_.clear();
      g_main_context_pop_thread_default(context_);
    });
  }

  static gboolean Fire(gpointer data) {
    auto* job = static_cast<Job*>(data);
    Shower& s = *job->shower;
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string("duovex"));
    g_variant_builder_add(&hints, "{sv}", "category", g_variant_new_string("im.received"));
    // Fire and forget: the reply only carries the id the service gave the reminder.
    g_dbus_connection_call(s.bus_, kService, kPath, kService, "Notify",
                           g_variant_new("(susssasa{sv}i)", job->appName.c_str(), 0u, job->icon.c_str(),
                                         job->title.c_str(), job->text.c_str(), nullptr, &hints, -1),
                           nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
    auto& timers = s.timers_;
    timers.erase(std::remove(timers.begin(), timers.end(), job->timer), timers.end());
    g_source_unref(job->timer);
    return G_SOURCE_REMOVE;
  }

  template <class Fn>
  void Invoke(Fn fn) {
    struct Call {
      Shower* shower;
      Fn fn;
    };
    g_main_context_invoke_full(
        context_, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          auto* call = static_cast<Call*>(data);
          call->fn(*call->shower);
          return G_SOURCE_REMOVE;
        },
        new Call{this, std::move(fn)}, [](gpointer data) { delete static_cast<Call*>(data); });
  }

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
    shower_ = Shower::Connect(options_.busAddress, error);
    if (!shower_) log_.Write("reminders: cannot reach the session bus (" + error + ")");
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
  // gdbus reads each argument as a GVariant text: the texts go in quoted and escaped by GLib itself.
  auto quoted = [](const std::string& text) {
    gchar* printed = g_variant_print(g_variant_new_string(text.c_str()), FALSE);
    std::string out(printed);
    g_free(printed);
    return out;
  };
  return {"systemd-run",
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
          "--",  // the arguments follow; "-1" is one of them, not an option
          quoted(options_.appName),
          "0",
          quoted(options_.icon),
          quoted(p.notification.title),
          quoted(p.notification.text),
          "[]",
          "{}",
          "-1"};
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
