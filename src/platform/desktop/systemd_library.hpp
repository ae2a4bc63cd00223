#pragma once
// libsystemd's machine id and its D-Bus client (sd-bus), reached through one table as the text libraries
// are (platform/sdl/text/text_libraries.hpp). The device id and reminders need it; opened when one of them
// is first asked for, not mapped and relocated before main() (the desktop's sound and display libraries
// mostly have it mapped already, and opening it again then costs next to nothing).
//
// The table's members carry the functions' own names, so that a call reads as libsystemd's documentation
// spells it: sd.sd_bus_call(bus, m, 0, &error, &reply).

#include <systemd/sd-bus.h>
#include <systemd/sd-id128.h>

#include <string>

// Every libsystemd0 since systemd 221 has them all.
// clang-format off
#define DUOVEX_SYSTEMD_FUNCTIONS(X) \
  X(sd_id128_get_machine_app_specific) \
  X(sd_bus_new) \
  X(sd_bus_set_address) \
  X(sd_bus_set_bus_client) \
  X(sd_bus_start) \
  X(sd_bus_flush) \
  X(sd_bus_flush_close_unref) \
  X(sd_bus_process) \
  X(sd_bus_send) \
  X(sd_bus_call) \
  X(sd_bus_message_new_method_call) \
  X(sd_bus_message_set_expect_reply) \
  X(sd_bus_message_append) \
  X(sd_bus_message_append_strv) \
  X(sd_bus_message_open_container) \
  X(sd_bus_message_close_container) \
  X(sd_bus_message_enter_container) \
  X(sd_bus_message_exit_container) \
  X(sd_bus_message_read) \
  X(sd_bus_message_skip) \
  X(sd_bus_message_unref) \
  X(sd_bus_error_free)
// clang-format on

namespace platform {

struct SystemdLibrary {
#define DUOVEX_SYSTEMD_MEMBER(name) decltype(&::name) name;
  DUOVEX_SYSTEMD_FUNCTIONS(DUOVEX_SYSTEMD_MEMBER)
#undef DUOVEX_SYSTEMD_MEMBER

  // The table, the library opened on the first call (from any thread; never closed: the reminders' thread
  // may run to the end of the process); null with `error` set, on this and every later call, when it is
  // not installed or lacks a function.
  static const SystemdLibrary* Open(std::string& error);
};

}  // namespace platform
