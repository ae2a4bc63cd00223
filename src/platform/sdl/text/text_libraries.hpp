#pragma once
// SDL_ttf, fontconfig, FriBidi and HarfBuzz's character tables, reached through one table, as SDL_mixer's
// and SDL_image's are (mixer_library.hpp, image_library.hpp): on a desktop these libraries, and FreeType,
// GLib's pieces and the rest beneath them, are opened by the fonts' worker at start-up, beside the display's
// opening, instead of being mapped and relocated before main(). The browser's build links them.
//
// The table's members carry the functions' own names, so that a call reads as the library's documentation
// spells it: Text().TTF_SizeUTF8(font, ...).

#include <SDL2/SDL_ttf.h>
#include <fribidi.h>
#include <hb.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>  // the browser has its bundled fonts instead
#endif

#include <string>

// Each library's functions, by the soname that has them all (every release of these major versions does).
// clang-format off
#define DUOVEX_TTF_FUNCTIONS(X) \
  X(TTF_Init) \
  X(TTF_Quit) \
  X(TTF_OpenFontIndex) \
  X(TTF_CloseFont) \
  X(TTF_FontAscent) \
  X(TTF_FontDescent) \
  X(TTF_FontLineSkip) \
  X(TTF_GlyphIsProvided32) \
  X(TTF_SetFontScriptName) \
  X(TTF_SetFontDirection) \
  X(TTF_SizeUTF8) \
  X(TTF_RenderUTF8_Blended)
#define DUOVEX_FONTCONFIG_FUNCTIONS(X) \
  X(FcInitLoadConfigAndFonts) \
  X(FcConfigDestroy) \
  X(FcConfigSubstitute) \
  X(FcDefaultSubstitute) \
  X(FcPatternCreate) \
  X(FcPatternDestroy) \
  X(FcPatternAddString) \
  X(FcPatternGetString) \
  X(FcPatternGetInteger) \
  X(FcPatternGetCharSet) \
  X(FcObjectSetBuild) \
  X(FcObjectSetDestroy) \
  X(FcFontList) \
  X(FcFontSort) \
  X(FcFontSetCreate) \
  X(FcFontSetDestroy) \
  X(FcCharSetCopy) \
  X(FcCharSetDestroy) \
  X(FcCharSetHasChar)
#define DUOVEX_FRIBIDI_FUNCTIONS(X) \
  X(fribidi_get_bidi_types) \
  X(fribidi_get_bracket_types) \
  X(fribidi_get_par_direction) \
  X(fribidi_get_par_embedding_levels_ex)
#define DUOVEX_HARFBUZZ_FUNCTIONS(X) \
  X(hb_unicode_funcs_get_default) \
  X(hb_unicode_general_category) \
  X(hb_unicode_script)
// clang-format on

namespace platform {

struct TextLibraries {
#define DUOVEX_TEXT_MEMBER(name) decltype(&::name) name;
  DUOVEX_TTF_FUNCTIONS(DUOVEX_TEXT_MEMBER)
#ifndef __EMSCRIPTEN__
  DUOVEX_FONTCONFIG_FUNCTIONS(DUOVEX_TEXT_MEMBER)
#endif
  DUOVEX_FRIBIDI_FUNCTIONS(DUOVEX_TEXT_MEMBER)
  DUOVEX_HARFBUZZ_FUNCTIONS(DUOVEX_TEXT_MEMBER)
#undef DUOVEX_TEXT_MEMBER

  // The table, the libraries opened on the first call (from any thread; the loader counts, and they are
  // never closed); null with `error` set, on this and every later call, when one is not installed or lacks
  // a function.
  static const TextLibraries* Open(std::string& error);
};

// The table for code that runs once Open has succeeded (a font library, a layout, the SDL_ttf guard are
// made only then); stops the program with the loader's message if the libraries are missing after all.
const TextLibraries& Text();

}  // namespace platform
