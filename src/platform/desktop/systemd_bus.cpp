/*
 * Talks to the desktop's notification service and to systemd's manager over D-Bus, through
 * libsystemd functions reached by a table. A connection is opened once and owned by the object;
 * each request builds a message, sends it and frees it with its scope. Notifications are sent
 * without waiting for an answer, while starting a timer and stopping units wait for the manager's
 * reply. Steps are chained on a result code that is negative on failure, so the first error skips
 * the rest and is turned into text.
 */
#include "platform/desktop/systemd_bus.hpp"

#include <cstring>

#include "platform/desktop/systemd_library.hpp"

namespace platform {

namespace {

// Serves as both the service's bus name and its interface name.
constexpr const char* kNotifications = "org.freedesktop.Notifications";
constexpr const char* kNotificationsPath = "/org/freedesktop/Notifications";
constexpr const char* kManager = "org.freedesktop.systemd1";
constexpr const char* kManagerPath = "/org/freedesktop/systemd1";
constexpr const char* kManagerInterface = "org.freedesktop.systemd1.Manager";
// A manager that does not answer in this time is taken as gone (sd-bus would wait 25 s).
constexpr std::uint64_t kCallMicros = 5'000'000;

// The reply's own message says more than the code, but it is there only when the call came back
// with an error; `code` is a negative errno.
std::string ErrorText(const sd_bus_error& e, int code) {
  if (e.message != nullptr) return e.message;
  return std::strerror(-code);
}

// A message and the error of its call, freed with the scope.
class Call {
 public:
  // Keeps a reference to the table, which must outlive the call because the destructor frees
  // through it.
  explicit Call(const SystemdLibrary& sd) : sd_(sd) {}
  ~Call() {
    if (reply != nullptr) sd_.sd_bus_message_unref(reply);
    if (m != nullptr) sd_.sd_bus_message_unref(m);
    sd_.sd_bus_error_free(&error);
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  sd_bus_message* m = nullptr;
  sd_bus_message* reply = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;

 private:
  const SystemdLibrary& sd_;
};

// Appends the (sv) property `name` holding one a(sasb) command line, the form ExecStart takes.
int AppendCommand(const SystemdLibrary& sd, sd_bus_message* m, const char* name,
                  const std::vector<std::string>& argv) {
  // The array ends in a null pointer, as a strv must, and borrows the strings of `argv`. The cast
  // only fits the parameter's type; the strings are copied into the message.
  std::vector<char*> strv;
  for (const std::string& a : argv) strv.push_back(const_cast<char*>(a.c_str()));
  strv.push_back(nullptr);
  int r = sd.sd_bus_message_open_container(m, 'r', "sv");
  if (r >= 0) r = sd.sd_bus_message_append(m, "s", name);
  if (r >= 0) r = sd.sd_bus_message_open_container(m, 'v', "a(sasb)");
  if (r >= 0) r = sd.sd_bus_message_open_container(m, 'a', "(sasb)");
  if (r >= 0) r = sd.sd_bus_message_open_container(m, 'r', "sasb");
  // The program's path comes first, then the whole argument list with the program again as its
  // first entry, then whether a failure is to be ignored (0: no). `argv` must not be empty;
  // StartTimer checks that.
  if (r >= 0) r = sd.sd_bus_message_append(m, "s", argv.front().c_str());
  if (r >= 0) r = sd.sd_bus_message_append_strv(m, strv.data());
  if (r >= 0) r = sd.sd_bus_message_append(m, "b", 0);
  // Closes the four containers opened above, innermost first: command, array, variant, property.
  for (int i = 0; i < 4 && r >= 0; ++i) r = sd.sd_bus_message_close_container(m);
  return r;
}

}  // namespace

// systemd expands $NAME in a command line and reads "$$" as a plain '$', so "a$b" is passed as
// "a$$b". StartTimer does not do this itself: its command must arrive escaped.
std::string EscapeForServiceManager(const std::string& argument) {
  std::string out;
  for (const char c : argument) {
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

std::unique_ptr<SystemdBus> SystemdBus::Connect(const SystemdLibrary& sd, const std::string& address,
                                                bool messageBus, std::string& error) {
  sd_bus* bus = nullptr;
  int r = sd.sd_bus_new(&bus);
  if (r >= 0) r = sd.sd_bus_set_address(bus, address.c_str());
  // As a bus client the connection first says Hello to the message bus; without it the address is
  // taken as a direct peer, which has no bus daemon to greet. Both settings must be made before
  // the start.
  if (r >= 0) r = sd.sd_bus_set_bus_client(bus, messageBus ? 1 : 0);
  if (r >= 0) r = sd.sd_bus_start(bus);
  if (r < 0) {
    error = std::strerror(-r);
    if (bus != nullptr) sd.sd_bus_flush_close_unref(bus);
    return nullptr;
  }
  return std::unique_ptr<SystemdBus>(new SystemdBus(sd, bus));
}

// Flushes first, so messages still queued are sent before the connection closes.
SystemdBus::~SystemdBus() { sd_.sd_bus_flush_close_unref(bus_); }

// No event loop serves this connection, so incoming messages are worked off here after the
// requests. Stops when nothing is left (0) or on an error (negative).
void SystemdBus::Drain() {
  while (sd_.sd_bus_process(bus_, nullptr) > 0) {
  }
}

bool SystemdBus::Notify(const std::string& appName, const std::string& icon, const std::string& title,
                        const std::string& text, std::string& error) {
  Call call(sd_);
  int r = sd_.sd_bus_message_new_method_call(bus_, &call.m, kNotifications, kNotificationsPath,
                                             kNotifications, "Notify");
  // With no reply asked for, success means that the message was sent, not that a notification was
  // shown.
  if (r >= 0) r = sd_.sd_bus_message_set_expect_reply(call.m, 0);
  if (r >= 0) {
    // The numbers follow the signature: 0u replaces no earlier notification, 0 actions, 2 hints,
    // and -1 leaves the display time to the service. An array's entry count comes before its
    // entries.
    r = sd_.sd_bus_message_append(call.m, "susssasa{sv}i", appName.c_str(), 0u, icon.c_str(), title.c_str(),
                                  text.c_str(), 0, 2, "desktop-entry", "s", "duovex", "category", "s",
                                  "im.received", -1);
  }
  if (r >= 0) r = sd_.sd_bus_send(bus_, call.m, nullptr);
  if (r >= 0) r = sd_.sd_bus_flush(bus_);
  Drain();
  if (r < 0) error = std::strerror(-r);
  return r >= 0;
}

bool SystemdBus::StartTimer(const TransientTimer& timer, std::string& error) {
  if (timer.command.empty()) {
    error = "no command";
    return false;
  }
  const std::string timerUnit = timer.unit + ".timer";
  const std::string serviceUnit = timer.unit + ".service";
  // Widened before multiplying, so the product is computed in 64 bits: 90 seconds give 90'000'000.
  const std::uint64_t micros = static_cast<std::uint64_t>(timer.seconds) * 1'000'000u;
  Call call(sd_);
  sd_bus_message* m = nullptr;
  int r = sd_.sd_bus_message_new_method_call(bus_, &call.m, kManager, kManagerPath, kManagerInterface,
                                             "StartTransientUnit");
  m = call.m;
  if (r >= 0) r = sd_.sd_bus_message_append(m, "ss", timerUnit.c_str(), "fail");
  if (r >= 0) r = sd_.sd_bus_message_open_container(m, 'a', "(sv)");
  if (r >= 0) {
    // The timer counts from its own activation and is unloaded once it has elapsed; CollectMode
    // lets it go after a failure too, so the unit name can be used again. An accuracy of one
    // second replaces systemd's default of a minute. Variadic arguments are not converted, so each
    // "t" must be passed as a 64-bit value.
    r = sd_.sd_bus_message_append(m, "(sv)(sv)(sv)(sv)(sv)", "Description", "s", timer.description.c_str(),
                                  "CollectMode", "s", "inactive-or-failed", "RemainAfterElapse", "b", 0,
                                  "AccuracyUSec", "t", std::uint64_t{1'000'000}, "TimersMonotonic", "a(st)",
                                  1, "OnActiveSec", micros);
  }
  if (r >= 0) r = sd_.sd_bus_message_close_container(m);
  // The service the timer starts, made with it.
  if (r >= 0) r = sd_.sd_bus_message_open_container(m, 'a', "(sa(sv))");
  if (r >= 0) r = sd_.sd_bus_message_open_container(m, 'r', "sa(sv)");
  if (r >= 0) r = sd_.sd_bus_message_append(m, "s", serviceUnit.c_str());
  if (r >= 0) r = sd_.sd_bus_message_open_container(m, 'a', "(sv)");
  if (r >= 0) {
    r = sd_.sd_bus_message_append(m, "(sv)(sv)", "Description", "s", timer.description.c_str(), "CollectMode",
                                  "s", "inactive-or-failed");
  }
  if (r >= 0) r = AppendCommand(sd_, m, "ExecStart", timer.command);
  // Closes the service's property list, its structure and the array of units.
  for (int i = 0; i < 3 && r >= 0; ++i) r = sd_.sd_bus_message_close_container(m);
  if (r < 0) {
    error = std::strerror(-r);
    return false;
  }
  // Success means that the manager accepted the job to start the timer; the command itself runs
  // later.
  r = sd_.sd_bus_call(bus_, m, kCallMicros, &call.error, &call.reply);
  Drain();
  if (r < 0) error = ErrorText(call.error, r);
  return r >= 0;
}

int SystemdBus::StopUnits(const std::string& pattern, std::string& error) {
  std::vector<std::string> names;
  {
    Call list(sd_);
    int r = sd_.sd_bus_message_new_method_call(bus_, &list.m, kManager, kManagerPath, kManagerInterface,
                                               "ListUnitsByPatterns");
    // An empty list of states (0) matches units in any state; the 1 counts the single pattern.
    if (r >= 0) r = sd_.sd_bus_message_append(list.m, "asas", 0, 1, pattern.c_str());
    if (r >= 0) r = sd_.sd_bus_call(bus_, list.m, kCallMicros, &list.error, &list.reply);
    if (r >= 0) r = sd_.sd_bus_message_enter_container(list.reply, 'a', "(ssssssouso)");
    while (r >= 0) {
      const char* name = nullptr;
      // Only the first of the ten fields, the unit's name, is kept. It points into the reply, so
      // it is copied before the reply is freed at the end of this block. A result of 0 marks the
      // end of the array.
      r = sd_.sd_bus_message_read(list.reply, "(ssssssouso)", &name, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr);
      if (r <= 0) break;
      names.emplace_back(name);
    }
    if (r < 0) {
      error = ErrorText(list.error, r);
      return -1;
    }
  }
  int stopped = 0;
  // A unit that cannot be stopped is passed over without setting `error`, so the result may be
  // smaller than the number of matches; -1 is kept for a failed listing. A unit counts once its
  // stop job is accepted, which may be before it has stopped.
  for (const std::string& name : names) {
    Call stop(sd_);
    int r = sd_.sd_bus_message_new_method_call(bus_, &stop.m, kManager, kManagerPath, kManagerInterface,
                                               "StopUnit");
    if (r >= 0) r = sd_.sd_bus_message_append(stop.m, "ss", name.c_str(), "replace");
    if (r >= 0) r = sd_.sd_bus_call(bus_, stop.m, kCallMicros, &stop.error, &stop.reply);
    if (r >= 0) ++stopped;
  }
  Drain();
  return stopped;
}

}  // namespace platform
