/*
 * Runs recording D-Bus services inside the test process. Each recorder passes its Answer method to
 * a BusService, whose thread owns the bus name and runs that method for every incoming call.
 * Answer unpacks the arguments, stores them in mutex-guarded lists and returns the reply, while
 * the test thread reads copies or waits for a count. Construction blocks until the name is won or
 * lost, so check ok() before relying on a recorder. Destruction stops the loop and joins the
 * thread before the lists go away.
 */
#pragma once
// Stand-ins of the desktop's services on the test's session bus, each on a thread with its own GLib main
// loop: a notification service that records every Notify call, and a user service manager that records the
// transient timers it is given and stops the ones asked for, so a test can check what the game showed and
// left behind.

#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace support {

// Owns `name` on the bus at `address` from a thread of its own and answers the calls of the one object
// `path` (interface described by `introspection`) through `handle`, on that thread.
class BusService {
 public:
  using Handler = std::function<GVariant*(const std::string& method, GVariant* parameters)>;

  // Returns only once the thread has settled on Running or Failed, so a caller never sees
  // Starting. The handler is stored before the thread begins, because a call may arrive as soon as
  // the name is owned.
  BusService(const std::string& address, const char* name, const char* path, const char* introspection,
             Handler handle)
      : handle_(std::move(handle)) {
    thread_ = std::thread([=, this] { Run(address, name, path, introspection); });
    std::unique_lock lock(mutex_);
    // The predicate covers a thread that finishes before the wait begins; its notification would
    // otherwise be missed.
    started_.wait(lock, [this] { return state_ != State::Starting; });
  }
  ~BusService() {
    // The loop exists only if the name was won; otherwise the thread ends by itself and joining is
    // enough. Reading the pointer needs no lock, since the thread set it before publishing the
    // state the constructor waited for.
    if (loop_ != nullptr) {
      // Posts the quit to the service thread's context instead of calling it here. A quit made
      // before the loop had begun running would be lost, whereas a queued one waits and is handled
      // once it runs.
      g_main_context_invoke(
          context_,
          [](gpointer loop) {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
          },
          loop_);
    }
    thread_.join();
  }
  // The thread and the registered object both hold this address, so the service must stay where it
  // was built.
  BusService(const BusService&) = delete;
  BusService& operator=(const BusService&) = delete;

  // Whether it owns its name (another service on the bus may have it).
  bool ok() const { return state_ == State::Running; }

 private:
  // The thread leaves Starting exactly once, under the mutex. After the constructor has returned
  // the state no longer changes, which is why ok() reads it without locking.
  enum class State { Starting, Running, Failed };

  // Runs on the service thread. The last argument is the pointer given at registration. A null
  // reply from the handler is sent as an empty result, which suits methods that declare no output.
  static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    GVariant* reply = static_cast<BusService*>(self)->handle_(method, parameters);
    g_dbus_method_invocation_return_value(invocation, reply);
  }

  void Run(const std::string& address, const char* name, const char* path, const char* introspection) {
    context_ = g_main_context_new();
    // Must come before the object is registered: GIO delivers its calls to the context that is the
    // thread's default at that moment. Without this they would go to the global default context,
    // which this thread does not run.
    g_main_context_push_thread_default(context_);
    // Opens a private connection rather than the process-wide shared one, so each service has its
    // own identity on the bus and closing it disturbs nobody else. On failure the pointer is null
    // and the service ends up Failed.
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(introspection, nullptr);
    static const GDBusInterfaceVTable vtable{&OnCall, nullptr, nullptr, {}};
    bool owned = false;
    if (bus != nullptr) {
      // The object is registered before the name is requested, so a client that sees the name
      // appear already finds something to answer it. Only the first interface of the description
      // is served.
      g_dbus_connection_register_object(bus, path, info->interfaces[0], &vtable, this, nullptr, nullptr);
      GVariant* reply =
          g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                      "org.freedesktop.DBus", "RequestName", g_variant_new("(su)", name, 4u),
                                      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
      if (reply != nullptr) {
        guint32 result = 0;
        g_variant_get(reply, "(u)", &result);
        // Any other result, or no reply at all, counts as not owning the name.
        owned = result == 1;  // the primary owner
        g_variant_unref(reply);
      }
    }
    // Created before the state is published, because the destructor relies on this pointer as soon
    // as the constructor has returned.
    if (owned) loop_ = g_main_loop_new(context_, FALSE);
    {
      std::lock_guard lock(mutex_);
      state_ = owned ? State::Running : State::Failed;
    }
    started_.notify_all();
    // Blocks here for the life of the service. A service that failed falls straight through to the
    // cleanup.
    if (owned) g_main_loop_run(loop_);
    if (loop_ != nullptr) g_main_loop_unref(loop_);
    if (bus != nullptr) {
      // Closing the connection makes the bus release the name, so a later test can claim it on the
      // same bus.
      g_dbus_connection_close_sync(bus, nullptr, nullptr);
      g_object_unref(bus);
    }
    g_dbus_node_info_unref(info);
    // The context has to be popped by the thread that pushed it, and before the last reference is
    // dropped.
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }

  Handler handle_;
  std::mutex mutex_;
  std::condition_variable started_;
  State state_ = State::Starting;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  std::thread thread_;
};

// What a test's stand-in recorded, with a wait for the count a test expects.
template <class Entry>
class Recorded {
 public:
  // The lock is released before notifying, so a woken waiter can take the mutex at once.
  void Add(Entry e) {
    {
      std::lock_guard lock(mutex_);
      entries_.push_back(std::move(e));
    }
    changed_.notify_all();
  }
  // Returns a copy made under the lock, so the caller can walk through it while the service thread
  // goes on adding.
  std::vector<Entry> all() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  // Waits until at least `count` have been recorded or `limit` has passed; returns how many were.
  std::size_t WaitFor(std::size_t count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // Returns immediately if enough entries are already there. The result can be larger than the
    // count asked for, or smaller when the time ran out, so the caller has to compare it.
    changed_.wait_for(lock, limit, [&] { return entries_.size() >= count; });
    return entries_.size();
  }

 private:
  // Mutable because the const reader above must lock it too.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Entry> entries_;
};

// Filled by position from the Notify arguments, so the order of the fields matters.
struct ShownNotification {
  std::string appName, icon, title, text;
  std::vector<std::string> hints;  // the hints' names
};

// org.freedesktop.Notifications.
class RecordingNotificationServer {
 public:
  explicit RecordingNotificationServer(const std::string& address)
      : service_(
            address, "org.freedesktop.Notifications", "/org/freedesktop/Notifications", kIntrospection,
            [this](const std::string& method, GVariant* parameters) { return Answer(method, parameters); }) {}

  bool ok() const { return service_.ok(); }
  std::vector<ShownNotification> shown() const { return shown_.all(); }
  std::size_t WaitFor(std::size_t count, std::chrono::milliseconds limit) {
    return shown_.WaitFor(count, limit);
  }

 private:
  // GDBus checks incoming arguments against these signatures and rejects a mismatch before the
  // handler runs, which is what lets Answer unpack them without checks. A method used there must
  // be declared here with matching types.
  static constexpr const char* kIntrospection =
      "<node><interface name='org.freedesktop.Notifications'>"
      "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
      "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
      "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
      "<arg type='u' direction='out'/></method>"
      "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
      "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
      "<method name='GetServerInformation'><arg type='s' direction='out'/><arg type='s' direction='out'/>"
      "<arg type='s' direction='out'/><arg type='s' direction='out'/></method>"
      "</interface></node>";

  GVariant* Answer(const std::string& method, GVariant* parameters) {
    if (method == "Notify") {
      const gchar *app = nullptr, *icon = nullptr, *title = nullptr, *text = nullptr;
      guint32 replaces = 0;
      GVariant* hints = nullptr;
      // The plain strings are borrowed from the parameters and must be copied before the call
      // ends, as the recorded entry does. The hints come with a reference of their own, released
      // below. Null targets skip the actions and the timeout.
      g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &title, &text, nullptr,
                    &hints, nullptr);
      ShownNotification shown{app, icon, title, text, {}};
      GVariantIter it;
      g_variant_iter_init(&it, hints);
      const gchar* key = nullptr;
      while (g_variant_iter_next(&it, "{&sv}", &key, nullptr)) shown.hints.emplace_back(key);
      g_variant_unref(hints);
      shown_.Add(std::move(shown));
      // The id is the number recorded so far: the first call gets 1, the second 2. A call that
      // asks to replace an earlier notification is recorded as a further entry with a new id.
      return g_variant_new("(u)", static_cast<guint32>(shown_.all().size()));
    }
    // The reply has to be a tuple with the string array as its one member, hence the trailing
    // comma.
    if (method == "GetCapabilities") return g_variant_new_parsed("(['body'],)");
    if (method == "GetServerInformation")
      return g_variant_new("(ssss)", "recorder", "duovex tests", "1", "1.2");
    // Reached for CloseNotification, which has no output; nothing is recorded for it.
    return nullptr;
  }

  Recorded<ShownNotification> shown_;
  BusService service_;  // last: it answers calls into the members above until it goes
};

// Joins one timer and the service started with it in a single record. Properties that were not
// sent keep the defaults given here.
struct StartedTimer {
  std::string unit, mode, description, service;
  unsigned long long onActiveMicros = 0, accuracyMicros = 0;
  // Starts as true, so a false seen by a test can only come from a property that was sent.
  bool remainAfterElapse = true;
  std::string collect;               // CollectMode of the timer
  std::vector<std::string> command;  // the service's ExecStart argv
  std::string program;               // and its path
};

// org.freedesktop.systemd1's manager, as far as transient timers go: StartTransientUnit records the timer
// (and loads it), ListUnitsByPatterns lists the loaded ones, StopUnit records the stop and unloads it.
class RecordingServiceManager {
 public:
  explicit RecordingServiceManager(const std::string& address)
      : service_(
            address, "org.freedesktop.systemd1", "/org/freedesktop/systemd1", kIntrospection,
            [this](const std::string& method, GVariant* parameters) { return Answer(method, parameters); }) {}

  bool ok() const { return service_.ok(); }
  std::vector<StartedTimer> started() const { return started_.all(); }
  std::vector<std::string> stopped() const { return stopped_.all(); }
  std::size_t WaitForStops(std::size_t count, std::chrono::milliseconds limit) {
    return stopped_.WaitFor(count, limit);
  }
  // A unit an earlier run left.
  void Load(const std::string& unit) {
    // Called from the test thread to prepare a unit and from the service thread when a timer
    // starts, so the list needs the lock.
    std::lock_guard lock(mutex_);
    loaded_.push_back(unit);
  }

 private:
  static constexpr const char* kIntrospection =
      "<node><interface name='org.freedesktop.systemd1.Manager'>"
      "<method name='StartTransientUnit'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
      "<arg type='a(sv)' direction='in'/><arg type='a(sa(sv))' direction='in'/>"
      "<arg type='o' direction='out'/></method>"
      "<method name='ListUnitsByPatterns'><arg type='as' direction='in'/><arg type='as' direction='in'/>"
      "<arg type='a(ssssssouso)' direction='out'/></method>"
      "<method name='StopUnit'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
      "<arg type='o' direction='out'/></method>"
      "</interface></node>";

  // Called for the timer and again for each accompanying unit, all writing into the same record.
  // The flag keeps the service's Description and CollectMode from overwriting the timer's. Unknown
  // properties are ignored.
  static void ReadProperties(GVariant* properties, StartedTimer& t, bool service) {
    GVariantIter it;
    g_variant_iter_init(&it, properties);
    const gchar* name = nullptr;
    GVariant* value = nullptr;
    // The name is borrowed, but each value arrives with its own reference, so every pass must
    // reach the unref at the end of the loop body.
    while (g_variant_iter_next(&it, "(&sv)", &name, &value)) {
      const std::string n = name;
      if (n == "Description" && !service) t.description = g_variant_get_string(value, nullptr);
      if (n == "CollectMode" && !service) t.collect = g_variant_get_string(value, nullptr);
      if (n == "RemainAfterElapse") t.remainAfterElapse = g_variant_get_boolean(value);
      if (n == "AccuracyUSec") t.accuracyMicros = g_variant_get_uint64(value);
      // The value is a list of pairs, a base name and microseconds, and only the OnActiveSec base
      // is kept. A delay of 4500 seconds arrives as 4500000000, which no longer fits in 32 bits.
      if (n == "TimersMonotonic") {
        const gchar* base = nullptr;
        guint64 micros = 0;
        GVariantIter timers;
        g_variant_iter_init(&timers, value);
        while (g_variant_iter_next(&timers, "(&st)", &base, &micros)) {
          if (std::string(base) == "OnActiveSec") t.onActiveMicros = micros;
        }
      }
      if (n == "ExecStart") {
        GVariantIter commands;
        g_variant_iter_init(&commands, value);
        const gchar* path = nullptr;
        GVariant* argv = nullptr;
        gboolean ignore = FALSE;
        // Only the first command is read; an empty list leaves program and command empty.
        if (g_variant_iter_next(&commands, "(&s@asb)", &path, &argv, &ignore)) {
          t.program = path;
          gsize n = 0;
          // The returned array is ours to free, but its strings still belong to argv. They are
          // therefore copied into the record before argv is released.
          const gchar** args = g_variant_get_strv(argv, &n);
          t.command.assign(args, args + n);
          g_free(args);
          g_variant_unref(argv);
        }
      }
      g_variant_unref(value);
    }
  }

  GVariant* Answer(const std::string& method, GVariant* parameters) {
    if (method == "StartTransientUnit") {
      StartedTimer t;
      const gchar *unit = nullptr, *mode = nullptr;
      GVariant *properties = nullptr, *aux = nullptr;
      g_variant_get(parameters, "(&s&s@a(sv)@a(sa(sv)))", &unit, &mode, &properties, &aux);
      t.unit = unit;
      t.mode = mode;
      ReadProperties(properties, t, false);
      GVariantIter it;
      g_variant_iter_init(&it, aux);
      const gchar* service = nullptr;
      GVariant* serviceProperties = nullptr;
      // With several accompanying units the last name wins, since there is one service field.
      while (g_variant_iter_next(&it, "(&s@a(sv))", &service, &serviceProperties)) {
        t.service = service;
        ReadProperties(serviceProperties, t, true);
        g_variant_unref(serviceProperties);
      }
      g_variant_unref(properties);
      g_variant_unref(aux);
      // Loaded before it is recorded, so a test that sees the timer in started() can count on it
      // being listed. It also has to precede the move below, which empties the unit name.
      Load(t.unit);
      started_.Add(std::move(t));
      return g_variant_new("(o)", "/org/freedesktop/systemd1/job/1");
    }
    if (method == "ListUnitsByPatterns") {
      // The second argument holds the name patterns; the first, the states to filter by, is not
      // looked at.
      GVariant* patterns = g_variant_get_child_value(parameters, 1);
      gsize n = 0;
      const gchar** wanted = g_variant_get_strv(patterns, &n);
      GVariantBuilder units;
      g_variant_builder_init(&units, G_VARIANT_TYPE("a(ssssssouso)"));
      {
        std::lock_guard lock(mutex_);
        for (const std::string& unit : loaded_) {
          // No patterns means every unit matches; otherwise one matching glob is enough. For
          // example, "a-*.timer" accepts "a-1.timer" and rejects "b-1.timer".
          bool match = n == 0;
          for (gsize i = 0; i < n; ++i) match = match || g_pattern_match_simple(wanted[i], unit.c_str());
          if (!match) continue;
          g_variant_builder_add(&units, "(ssssssouso)", unit.c_str(), "", "loaded", "active", "waiting", "",
                                "/org/freedesktop/systemd1/unit/x", 0u, "", "/");
        }
      }
      g_free(wanted);
      g_variant_unref(patterns);
      // Building the reply consumes the builder, so it needs no clearing of its own.
      return g_variant_new("(a(ssssssouso))", &units);
    }
    if (method == "StopUnit") {
      const gchar *unit = nullptr, *mode = nullptr;
      g_variant_get(parameters, "(&s&s)", &unit, &mode);
      {
        std::lock_guard lock(mutex_);
        // Removes every entry with this name. A name that is not loaded changes nothing here but
        // is still recorded as a stop.
        std::erase(loaded_, std::string(unit));
      }
      // Recorded after the unloading, so a test woken by WaitForStops no longer finds the unit in
      // a listing.
      stopped_.Add(unit);
      return g_variant_new("(o)", "/org/freedesktop/systemd1/job/2");
    }
    return nullptr;
  }

  // Guards only the list of loaded units. The two recorded lists lock themselves and are used
  // outside this lock, so the two kinds are never held together.
  std::mutex mutex_;
  std::vector<std::string> loaded_;
  Recorded<StartedTimer> started_;
  Recorded<std::string> stopped_;
  BusService service_;  // last: it answers calls into the members above until it goes
};

}  // namespace support
