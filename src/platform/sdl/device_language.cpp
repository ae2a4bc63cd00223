/*
 * Turns a locale's language and country codes into an English language name. The device's first
 * preferred locale is read from SDL and passed to the lookup, which lowers both codes, settles
 * Chinese by country and searches a fixed table for the rest.
 */
#include "platform/sdl/device_language.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace platform {

namespace {

struct LocaleName {
  std::string_view code;  // ISO 639-1, lower case
  std::string_view name;
};

// The system-language names a phone platform reports, by ISO 639-1 code.
constexpr LocaleName kNames[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},        {"eu", "Basque"},     {"be", "Belarusian"},
    {"bg", "Bulgarian"},  {"ca", "Catalan"},       {"cs", "Czech"},      {"da", "Danish"},
    {"nl", "Dutch"},      {"en", "English"},       {"et", "Estonian"},   {"fo", "Faroese"},
    {"fi", "Finnish"},    {"fr", "French"},        {"de", "German"},     {"el", "Greek"},
    {"he", "Hebrew"},     {"iw", "Hebrew"},        {"is", "Icelandic"},  {"id", "Indonesian"},
    {"in", "Indonesian"}, {"it", "Italian"},       {"ja", "Japanese"},   {"ko", "Korean"},
    {"lv", "Latvian"},    {"lt", "Lithuanian"},    {"nb", "Norwegian"},  {"nn", "Norwegian"},
    {"no", "Norwegian"},  {"pl", "Polish"},        {"pt", "Portuguese"}, {"ro", "Romanian"},
    {"ru", "Russian"},    {"sh", "SerboCroatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"},
    {"es", "Spanish"},    {"sv", "Swedish"},       {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},    {"hu", "Hungarian"},
};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char outside ASCII may have.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

std::string LanguageNameOfLocale(std::string_view language, std::string_view country) {
  const std::string lang = Lower(language);
  const std::string region = Lower(country);
  // Chinese is decided here because the table has no "zh" entry. Any other country, not just an
  // empty one, gives the plain name: "zh" with "MY" is "Chinese".
  if (lang == "zh") {
    if (region == "tw" || region == "hk" || region == "mo") return "ChineseTraditional";
    if (region == "cn" || region == "sg") return "ChineseSimplified";
    return "Chinese";
  }
  // The country plays no part from here on: "pt" gives "Portuguese" with "BR" and with "PT". The
  // codes must match whole, so a three-letter code is not found.
  for (const LocaleName& n : kNames)
    if (n.code == lang) return std::string(n.name);
  return "Unknown";
}

std::string DeviceLanguageName() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (locales == nullptr) return "Unknown";
  std::string name = "Unknown";
  // The list ends with an entry whose language is null, so an empty list keeps "Unknown". The
  // country may be null by itself and is then passed as empty.
  if (locales[0].language != nullptr)
    name = LanguageNameOfLocale(locales[0].language, locales[0].country != nullptr ? locales[0].country : "");
  // The name is a string of its own by now; the codes belong to SDL's block and are gone after
  // this call.
  SDL_free(locales);
  return name;
}

}  // namespace platform
