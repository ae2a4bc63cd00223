/*
 * Looks up the script of a character in HarfBuzz's Unicode tables and, in one forward pass, gives
 * neutral characters the script of their surroundings.
 */
#include "platform/sdl/text/script.hpp"

#include <hb.h>

#include "platform/sdl/text/text_libraries.hpp"

namespace platform {

std::string ScriptCode(Script script) {
  return {char(script >> 24), char((script >> 16) & 0xFF), char((script >> 8) & 0xFF), char(script & 0xFF)};
}

Script ScriptOf(char32_t c) {
  return static_cast<Script>(Text().hb_unicode_script(Text().hb_unicode_funcs_get_default(), c));
}

std::vector<Script> ResolveScripts(std::u32string_view text) {
  std::vector<Script> scripts(text.size(), kScriptCommon);
  Script current = kScriptCommon;
  std::size_t pendingFrom = 0;  // first of the leading Common characters still waiting for a script
  for (std::size_t i = 0; i < text.size(); ++i) {
    Script s = ScriptOf(text[i]);
    if (s == kScriptInherited || s == kScriptUnknown) s = kScriptCommon;
    if (s == kScriptCommon) {
      scripts[i] = current;
      continue;
    }
    // Runs for the first real script only: in "12ab" it back-fills positions 0 and 1 when i is 2.
    // Later neutral characters have already taken current.
    if (current == kScriptCommon) {
      for (std::size_t j = pendingFrom; j < i; ++j) scripts[j] = s;
    }
    current = s;
    scripts[i] = s;
    pendingFrom = i + 1;
  }
  return scripts;
}

}  // namespace platform
