#pragma once
// Unicode scripts as ISO 15924 tags packed big-endian into 32 bits ('A','r','a','b' -> 0x41726162), the same
// values HarfBuzz uses, so a tag can go to the shaper unchanged.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Script = std::uint32_t;

constexpr Script MakeScript(const char (&code)[5]) {
  return (Script(std::uint8_t(code[0])) << 24) | (Script(std::uint8_t(code[1])) << 16) |
         (Script(std::uint8_t(code[2])) << 8) | Script(std::uint8_t(code[3]));
}

inline constexpr Script kScriptCommon = MakeScript("Zyyy");
inline constexpr Script kScriptInherited = MakeScript("Zinh");
inline constexpr Script kScriptUnknown = MakeScript("Zzzz");

// The four-letter code, e.g. "Arab".
std::string ScriptCode(Script script);

Script ScriptOf(char32_t c);

// The script each character is drawn in. Common and inherited characters (spaces, digits, punctuation,
// combining marks) take the script of the run before them, or of the first real script after them at the
// start of the text; a text of only such characters stays Common.
std::vector<Script> ResolveScripts(std::u32string_view text);

}  // namespace platform
