#pragma once
// GLib's main loop and variants, GObject's reference count and GIO's D-Bus client, reached through one table
// as the text libraries are (platform/sdl/text/text_libraries.hpp). Only reminders shown on the session bus
// need them, and most runs never go to the background: opened when the bus is first needed, these libraries
// (with libmount, SELinux's, PCRE2 and blkid beneath them) are not mapped and relocated before main().
//
// The table's members carry the functions' own names, so that a call reads as GLib's documentation spells
// it: gio.g_main_loop_run(loop).

#include <gio/gio.h>

#include <string>

// Each library's functions, by the soname that has them all (every GLib 2 release since 2.32 does).
// clang-format off
#define DUOVEX_GLIB_FUNCTIONS(X) \
  X(g_clear_error) \
  X(g_main_context_new) \
  X(g_main_context_unref) \
  X(g_main_context_push_thread_default) \
  X(g_main_context_pop_thread_default) \
  X(g_main_context_invoke_full) \
  X(g_main_loop_new) \
  X(g_main_loop_run) \
  X(g_main_loop_quit) \
  X(g_main_loop_unref) \
  X(g_timeout_source_new) \
  X(g_source_set_callback) \
  X(g_source_attach) \
  X(g_source_destroy) \
  X(g_source_unref) \
  X(g_variant_builder_init) \
  X(g_variant_builder_add) \
  X(g_variant_new_string) \
  X(g_variant_new)
#define DUOVEX_GOBJECT_FUNCTIONS(X) \
  X(g_object_unref)
#define DUOVEX_GIO_FUNCTIONS(X) \
  X(g_dbus_connection_new_for_address_sync) \
  X(g_dbus_connection_call)
// clang-format on

namespace platform {

struct GioLibrary {
#define DUOVEX_GIO_MEMBER(name) decltype(&::name) name;
  DUOVEX_GLIB_FUNCTIONS(DUOVEX_GIO_MEMBER)
  DUOVEX_GOBJECT_FUNCTIONS(DUOVEX_GIO_MEMBER)
  DUOVEX_GIO_FUNCTIONS(DUOVEX_GIO_MEMBER)
#undef DUOVEX_GIO_MEMBER

  // The table, the libraries opened on the first call (from any thread; never closed: the reminders'
  // thread may run to the end of the process); null with `error` set, on this and every later call, when
  // one is not installed or lacks a function.
  static const GioLibrary* Open(std::string& error);
};

}  // namespace platform
