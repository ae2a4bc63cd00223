/*
 * Chooses font families from a fixed table keyed by script; the language matters only for Han,
 * kana, Hangul and Bopomofo, where CjkFamily picks the regional design. GuessCjkLanguage can
 * supply that language from the text itself. The returned views point at string literals, so they
 * stay valid after the call.
 */
#include "platform/sdl/text/script_families.hpp"

#include <cctype>
#include <string>

namespace platform {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: tolower is undefined for a negative char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string_view CjkFamily(Script script, std::string_view language) {
  const std::string lang = Lower(language);
  // A CJK language outranks the script, so Hangul tagged "ja" gets the Japanese family. Narrow
  // tags come before wide ones: "zh-Hant-HK" would otherwise match "zh-hant" and get the TC
  // design.
  if (StartsWith(lang, "ja")) return "Noto Sans CJK JP";
  if (StartsWith(lang, "ko")) return "Noto Sans CJK KR";
  if (lang == "zh-hk" || lang == "zh-mo" || StartsWith(lang, "zh-hant-hk")) return "Noto Sans CJK HK";
  if (lang == "zh-tw" || StartsWith(lang, "zh-hant")) return "Noto Sans CJK TC";
  if (StartsWith(lang, "zh")) return "Noto Sans CJK SC";
  if (script == MakeScript("Hira") || script == MakeScript("Kana")) return "Noto Sans CJK JP";
  if (script == MakeScript("Hang")) return "Noto Sans CJK KR";
  return "Noto Sans CJK SC";
}

}  // namespace

std::vector<std::string_view> PreferredFamilies(Script script, std::string_view language) {
  switch (script) {
    case MakeScript("Arab"):
      return {"Noto Sans Arabic", "Noto Naskh Arabic"};
    case MakeScript("Beng"):
      return {"Noto Sans Bengali", "Noto Serif Bengali"};
    case MakeScript("Deva"):
      return {"Noto Sans Devanagari", "Noto Serif Devanagari"};
    case MakeScript("Taml"):
      return {"Noto Sans Tamil", "Noto Serif Tamil"};
    case MakeScript("Thai"):
      return {"Noto Sans Thai", "Noto Sans Thai Looped", "Noto Serif Thai"};
    case MakeScript("Hebr"):
      return {"Noto Sans Hebrew"};
    case MakeScript("Armn"):
      return {"Noto Sans Armenian"};
    case MakeScript("Geor"):
      return {"Noto Sans Georgian"};
    case MakeScript("Hani"):
    case MakeScript("Hira"):
    case MakeScript("Kana"):
    case MakeScript("Hang"):
    case MakeScript("Bopo"):
      return {CjkFamily(script, language), "Noto Sans CJK SC"};
    default:
      return {kDefaultFamily};
  }
}

std::string_view GuessCjkLanguage(std::u32string_view text) {
  // The first kana or Hangul character decides; text with neither gives an empty view, and
  // CjkFamily then goes by script.
  for (char32_t c : text) {
    const Script s = ScriptOf(c);
    if (s == MakeScript("Hira") || s == MakeScript("Kana")) return "ja";
    if (s == MakeScript("Hang")) return "ko";
  }
  return {};
}

}  // namespace platform
