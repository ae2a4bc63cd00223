#pragma once
// A D-Bus connection through libsystemd's sd-bus, with the calls reminders make: a notification shown by
// the desktop's notification service, and transient timers left with the user's service manager. Not
// thread-safe: one thread at a time uses a connection (it may be made on one thread and used on another).

#include <memory>
#include <string>
#include <vector>

struct sd_bus;

namespace platform {

struct SystemdLibrary;

// A timer unit `unit`.timer, and the service `unit`.service it starts once, `seconds` after it is made
// (give or take a second), which runs `command` (argv; the first is an absolute path) as it stands. Both
// units go as soon as they are done.
struct TransientTimer {
  std::string unit;
  std::string description;
  long long seconds = 0;
  std::vector<std::string> command;
};

class SystemdBus {
 public:
  // Connects to `address` (a D-Bus address: "unix:path=..."), to a message bus (`messageBus`: says hello
  // and is named by it) or straight to a peer. Null with `error` set when it cannot.
  static std::unique_ptr<SystemdBus> Connect(const SystemdLibrary& sd, const std::string& address,
                                             bool messageBus, std::string& error);
  ~SystemdBus();
  SystemdBus(const SystemdBus&) = delete;
  SystemdBus& operator=(const SystemdBus&) = delete;

  // org.freedesktop.Notifications.Notify, sent without waiting for the answer (the id the service gave).
  bool Notify(const std::string& appName, const std::string& icon, const std::string& title,
              const std::string& text, std::string& error);
  // The service manager's StartTransientUnit of the timer and its service; true once the manager took it.
  bool StartTimer(const TransientTimer& timer, std::string& error);
  // Stops every loaded unit whose name matches `pattern` (a shell pattern); returns how many were stopped,
  // or -1 with `error` set when the manager could not be asked.
  int StopUnits(const std::string& pattern, std::string& error);

 private:
  SystemdBus(const SystemdLibrary& sd, sd_bus* bus) : sd_(sd), bus_(bus) {}
  // Reads what the connection has received and nobody waits for (answers not asked for, signals).
  void Drain();

  const SystemdLibrary& sd_;
  sd_bus* bus_;
};

// `argument` as the service manager runs it: a command line given over D-Bus is taken as it stands but for
// environment variables, so each `$` is doubled. (`%` specifiers are expanded only in unit files, and the
// manager escapes them itself when it writes the transient unit's file.)
std::string EscapeForServiceManager(const std::string& argument);

}  // namespace platform
