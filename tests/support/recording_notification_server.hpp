/*
 * Starts a thread that connects to the bus, claims the name and runs a main loop; the constructor
 * returns once that startup has worked or failed. OnCall runs on that thread, appends each Notify
 * call to shown_ under mutex_ and signals changed_. The test's thread reads the list through
 * shown() and WaitFor(). The destructor queues a quit for the loop and joins the thread, which
 * closes its connection on the way out.
 */
#pragma once
// A desktop notification service of the test's own: owns org.freedesktop.Notifications on the session bus
// from a thread with its own GLib main loop and records every Notify call, so a test can check what the
// game showed and when.

#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace support {

struct ShownNotification {
  std::string appName, icon, title, text;
};

class RecordingNotificationServer {
 public:
  // Connects to the bus at `address` and owns the service's name; `ok()` tells whether that worked.
  explicit RecordingNotificationServer(const std::string& address) {
    thread_ = std::thread([this, address] { Run(address); });
    std::unique_lock lock(mutex_);
    // Once startup is over, state_ and the loop_ pointer no longer change, which is why ok() and
    // the destructor read them without the lock.
    changed_.wait(lock, [this] { return state_ != State::Starting; });
  }
  ~RecordingNotificationServer() {
    if (loop_ != nullptr) {
      // g_main_loop_run marks the loop as running when it starts, so a direct quit from this
      // thread could come too early and be lost. Queued in the context, it waits until the loop
      // dispatches it. After a failed start there is no loop and Run ends by itself.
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
  RecordingNotificationServer(const RecordingNotificationServer&) = delete;
  RecordingNotificationServer& operator=(const RecordingNotificationServer&) = delete;

  bool ok() const { return state_ == State::Running; }
  std::vector<ShownNotification> shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
  }
  // Waits until at least `count` have been shown or `limit` has passed; returns how many were.
  std::size_t WaitFor(std::size_t count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // The count runs from construction, not from this call: with three already shown, WaitFor(2)
    // returns 3 at once.
    changed_.wait_for(lock, limit, [&] { return shown_.size() >= count; });
    return shown_.size();
  }

 private:
  enum class State { Starting, Running, Failed };

  // GDBus checks incoming calls against this description, so the argument types of Notify must
  // stay in step with the format string in OnCall.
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

  static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    auto& server = *static_cast<RecordingNotificationServer*>(self);
    const std::string name = method;
    if (name == "Notify") {
      const gchar *app = nullptr, *icon = nullptr, *title = nullptr, *text = nullptr;
      guint32 replaces = 0;
      // The & strings point into parameters and are copied when stored; the null pointers skip the
      // actions, hints and timeout.
      g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &title, &text, nullptr,
                    nullptr, nullptr);
      guint32 id = 0;
      {
        std::lock_guard lock(server.mutex_);
        server.shown_.push_back({app, icon, title, text});
        // Ids follow the list's size, so the first is 1 and none is 0. A call that replaces an
        // earlier one still adds an entry and gets a new id.
        id = static_cast<guint32>(server.shown_.size());
      }
      server.changed_.notify_all();
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
    } else if (name == "GetCapabilities") {
      g_dbus_method_invocation_return_value(invocation, g_variant_new_parsed("(['body'],)"));
    } else if (name == "GetServerInformation") {
      g_dbus_method_invocation_return_value(invocation,
                                            g_variant_new("(ssss)", "recorder", "duovex tests", "1", "1.2"));
    } else {
      g_dbus_method_invocation_return_value(invocation, nullptr);
    }
  }

  void Run(const std::string& address) {
    context_ = g_main_context_new();
    // GDBus delivers an object's calls in the context that is the thread's default at
    // registration, so this must come first.
    g_main_context_push_thread_default(context_);
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    static const GDBusInterfaceVTable vtable{&OnCall, nullptr, nullptr, {}};
    bool owned = false;
    if (bus != nullptr) {
      // Registered before the name is requested, so the object is there when the first caller
      // finds the name.
      g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", info->interfaces[0], &vtable,
                                        this, nullptr, nullptr);
      // Flag 4 means do not queue: if another service holds the name, the request fails at once
      // instead of waiting for it.
      GVariant* reply = g_dbus_connection_call_sync(
          bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
          g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"),
          G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
      if (reply != nullptr) {
        guint32 result = 0;
        g_variant_get(reply, "(u)", &result);
        owned = result == 1;  // the primary owner
        g_variant_unref(reply);
      }
    }
    // Set before state_ is published under the lock, so whoever sees Running also sees the loop.
    if (owned) loop_ = g_main_loop_new(context_, FALSE);
    {
      std::lock_guard lock(mutex_);
      state_ = owned ? State::Running : State::Failed;
    }
    changed_.notify_all();
    if (owned) g_main_loop_run(loop_);
    if (loop_ != nullptr) g_main_loop_unref(loop_);
    if (bus != nullptr) {
      g_dbus_connection_close_sync(bus, nullptr, nullptr);
      g_object_unref(bus);
    }
    g_dbus_node_info_unref(info);
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  State state_ = State::Starting;
  std::vector<ShownNotification> shown_;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  std::thread thread_;
};

}  // namespace support
