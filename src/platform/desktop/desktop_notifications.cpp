#include "platform/desktop/desktop_notifications.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <string_view>
#include <thread>

#include "engine/core/log.hpp"
#include "platform/desktop/systemd_library.hpp"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Serves as both the bus name and the interface name in the Notify call.
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

// The absolute path of an executable file of this name in a folder of PATH; empty when there is none.
std::string FindOnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t colon = folders.find(':');
    std::string_view folder = folders.substr(0, colon);
    if (folder.empty()) folder = ".";
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::absolute(std::filesystem::path(folder) / program, ec);
    struct stat info {};
    if (!ec && stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(file.c_str(), X_OK) == 0)
      return file.string();
    if (colon == std::string_view::npos) return {};
    folders.remove_prefix(colon + 1);
  }
}

// A non-empty variable is used as it is, while the fallback socket must at least exist. An empty
// result means no bus.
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

// The private socket of the user's service manager, as systemctl --user reaches it; empty without one.
std::string UserManagerAddress() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime != '/') return {};
  std::error_code ec;
  const std::filesystem::path socket = std::filesystem::path(runtime) / "systemd" / "private";
  if (!std::filesystem::exists(socket, ec)) return {};
  return "unix:path=" + socket.string();
}

// The service manager reached through sd-bus, connected at the first call.
class ManagerTimers : public ReminderTimers {
 public:
  ManagerTimers(std::string address, bool onBus) : address_(std::move(address)), onBus_(onBus) {}

  bool Start(const TransientTimer& timer, std::string& error) override {
    return Reach(error) && manager_->StartTimer(timer, error);
  }
  void StopAll(const std::string& pattern) override {
    // Nothing to say when it fails: the timers of an earlier run then show their reminders as planned.
    std::string error;
    if (Reach(error)) manager_->StopUnits(pattern, error);
  }

 private:
  bool Reach(std::string& error) {
    if (!manager_ && error_.empty()) {
      const SystemdLibrary* sd = SystemdLibrary::Open(error_);
      if (sd != nullptr) manager_ = SystemdBus::Connect(*sd, address_, onBus_, error_);
    }
    if (!manager_) error = error_;
    return manager_ != nullptr;
  }

  std::string address_;
  bool onBus_;
  std::unique_ptr<SystemdBus> manager_;
  std::string error_;  // why the manager cannot be reached; kept, so that it is tried once
};

}  // namespace

DesktopNotificationsOptions DesktopNotificationsOptions::FromEnvironment() {
  DesktopNotificationsOptions o;
  o.busAddress = SessionBusAddress();
  o.managerAddress = UserManagerAddress();
  if (!o.managerAddress.empty()) o.notifyProgram = FindOnPath("busctl");
  return o;
}

// The reminders' thread: shows each reminder on the session bus when it is due, and runs the calls to the
// service manager in the order they were asked for (the start-up cancel before a quick quit's hand-over).
// Everything here but the queue belongs to the thread.
class DesktopNotifications::Courier {
 public:
  explicit Courier(const DesktopNotificationsOptions& options)
      : options_(options),
        timers_(options.timers
                    ? options.timers
                    : std::make_shared<ManagerTimers>(options.managerAddress, options.managerOnBus)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~Courier() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  void AdoptBus(std::unique_ptr<SystemdBus> bus) {
    Post([this, b = std::shared_ptr<SystemdBus>(std::move(bus))] { bus_ = b; });
  }
  void Show(const engine::LocalNotification& n, Clock::time_point due) {
    Post([this, n, due] {
      const auto at = std::upper_bound(shown_.begin(), shown_.end(), due,
                                       [](Clock::time_point d, const Shown& s) { return d < s.due; });
      shown_.insert(at, Shown{due, n});
    });
  }
  // Drops the reminders not shown yet; `closeBus` also lets the session bus go.
  void DropShown(bool closeBus) {
    Post([this, closeBus] {
      shown_.clear();
      if (closeBus) bus_.reset();
    });
  }
  void StopTimers(const std::string& pattern) {
    Post([this, pattern] { timers_->StopAll(pattern); });
  }
  // Waits until the manager has taken (or refused) every timer; returns how many it took, with the first
  // refusal's reason in `error`.
  int HandOver(const std::vector<TransientTimer>& timers, std::string& error) {
    std::promise<int> handed;
    std::future<int> done = handed.get_future();
    Post([this, &timers, &error, &handed] {
      int count = 0;
      for (const TransientTimer& t : timers) {
        std::string why;
        if (timers_->Start(t, why)) {
          ++count;
        } else if (error.empty()) {
          error = why;
        }
      }
      handed.set_value(count);
    });
    return done.get();
  }

 private:
  struct Shown {
    Clock::time_point due;
    engine::LocalNotification notification;
  };

  void Post(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

  void Run() {
    std::unique_lock lock(mutex_);
    while (true) {
      if (!jobs_.empty()) {
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
        continue;
      }
      if (quit_) return;
      if (shown_.empty()) {
        wake_.wait(lock);
        continue;
      }
      if (shown_.front().due > Clock::now()) {
        wake_.wait_until(lock, shown_.front().due);
        continue;
      }
      const Shown due = std::move(shown_.front());
      shown_.erase(shown_.begin());
      lock.unlock();
      Notify(due.notification);
      lock.lock();
    }
  }

  void Notify(const engine::LocalNotification& n) {
    // Fire and forget: the answer only carries the id the service gave the reminder.
    std::string error;
    if (bus_) bus_->Notify(options_.appName, options_.icon, n.title, n.text, error);
  }

  const DesktopNotificationsOptions& options_;
  std::shared_ptr<ReminderTimers> timers_;
  std::shared_ptr<SystemdBus> bus_;
  std::vector<Shown> shown_;  // by due time; equal times in the order they were sent
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool quit_ = false;
  std::thread thread_;
};

DesktopNotifications::DesktopNotifications(engine::Log& log, DesktopNotificationsOptions options)
    : log_(log), options_(std::move(options)) {
  if (options_.busAddress.empty() && !options_.hasManager()) {
    log_.Write("reminders: no session bus and no user service manager; reminders are off");
  }
}

DesktopNotifications::~DesktopNotifications() = default;

DesktopNotifications::Courier& DesktopNotifications::courier() {
  if (!courier_) courier_ = std::make_unique<Courier>(options_);
  return *courier_;
}

bool DesktopNotifications::ReachBus() {
  // Connected at the first reminder, not at start-up: most runs never go to the background.
  if (!onBus_ && !busTried_ && !options_.busAddress.empty()) {
    busTried_ = true;
    std::string error;
    if (const SystemdLibrary* sd = SystemdLibrary::Open(error); sd == nullptr) {
      log_.Write("reminders: cannot show reminders on the session bus without libsystemd (" + error + ")");
    } else if (std::unique_ptr<SystemdBus> bus = SystemdBus::Connect(*sd, options_.busAddress, true, error);
               !bus) {
      log_.Write("reminders: cannot reach the session bus (" + error + ")");
    } else {
      courier().AdoptBus(std::move(bus));
      onBus_ = true;
    }
  }
  return onBus_;
}

void DesktopNotifications::Send(const engine::LocalNotification& n) {
  if (handedOver_) return;
  const bool onBus = ReachBus();
  if (!onBus && !options_.hasManager()) return;
  const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::duration<double>(n.delaySeconds * options_.delayScale));
  const Clock::time_point due = Clock::now() + delay;
  pending_.push_back({due, n});
  if (onBus) courier().Show(n, due);
}

void DesktopNotifications::CancelAll() {
  if (handedOver_) return;
  pending_.clear();
  if (onBus_) courier().DropShown(false);
  // The first cancel of a run also stops the timers an earlier run left with the service manager.
  if (!cancelledTimers_ && options_.hasManager()) courier().StopTimers(options_.unitPrefix + "-*.timer");
  cancelledTimers_ = true;
}

// A reminder due exactly now no longer counts, and after the handover the result is 0.
std::size_t DesktopNotifications::pendingCount() const {
  const auto now = Clock::now();
  return static_cast<std::size_t>(
      std::count_if(pending_.begin(), pending_.end(), [now](const Pending& p) { return p.due > now; }));
}

std::vector<std::string> DesktopNotifications::TimerCommand(const engine::LocalNotification& n) const {
  // "--" ends busctl's options: the arguments after it may start with "-" ("-1" is one of them).
  std::vector<std::string> argv{options_.notifyProgram,
                                "--user",
                                "--",
                                "call",
                                kService,
                                kPath,
                                kService,
                                "Notify",
                                "susssasa{sv}i",
                                options_.appName,
                                "0",
                                options_.icon,
                                n.title,
                                n.text,
                                "0",
                                "0",
                                "-1"};
  for (std::string& a : argv) a = EscapeForServiceManager(a);
  return argv;
}

void DesktopNotifications::HandOverPending() {
  if (handedOver_) return;
  handedOver_ = true;
  if (onBus_) courier().DropShown(true);  // from now on only the service manager shows reminders
  onBus_ = false;
  const auto now = Clock::now();
  std::vector<Pending> left;
  for (const Pending& p : pending_) {
    if (p.due > now) left.push_back(p);
  }
  pending_.clear();
  if (left.empty()) return;
  if (!options_.hasManager()) {
    log_.Write("reminders: no user service manager; " + std::to_string(left.size()) +
               " pending reminders end with the game");
    return;
  }
  const long long stamp =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  std::vector<TransientTimer> timers;
  for (std::size_t i = 0; i < left.size(); ++i) {
    const double seconds = std::chrono::duration<double>(left[i].due - now).count();
    timers.push_back({options_.unitPrefix + "-" + std::to_string(stamp) + "-" + std::to_string(i),
                      options_.appName + " reminder",
                      static_cast<long long>(std::ceil(std::max(1.0, seconds))),
                      TimerCommand(left[i].notification)});
  }
  std::string error;
  const int handed = courier().HandOver(timers, error);
  log_.Write("reminders: " + std::to_string(handed) + " of " + std::to_string(left.size()) +
             " handed to the user's service manager" + (error.empty() ? "" : " (" + error + ")"));
}

}  // namespace platform
