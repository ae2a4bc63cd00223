#pragma once
// Label texts as renderer textures, drawn through the text backend and cached by what decides their pixels
// (text, pixel size, colour, wrap width, alignment, language). The fonts are looked up only when the first
// label is drawn, and an entry unused for a while is dropped, so changing counters do not pile up.

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/sdl/sdl_handles.hpp"
#include "platform/sdl/text/font_library.hpp"
#include "platform/sdl/text/text_layout.hpp"

namespace engine {
class Log;
}

namespace platform {

class TtfLibrary;

// The smallest rectangle holding every pixel of `surface` that is not fully transparent; empty (zero width)
// when there is none. A surface without alpha is all ink.
SDL_Rect InkBounds(SDL_Surface* surface);

class LabelTextures {
 public:
  // `makeFonts` makes the font library when the first label is drawn, unless one was adopted by then.
  LabelTextures(SDL_Renderer* renderer, engine::Log& log, FontLibraryMaker makeFonts);
  ~LabelTextures();
  LabelTextures(const LabelTextures&) = delete;
  LabelTextures& operator=(const LabelTextures&) = delete;

  struct Text {
    SDL_Texture* texture = nullptr;  // owned by the cache; null for an empty text or when drawing failed
    int width = 0;                   // the laid-out text, by which it is placed
    int height = 0;
    // The texture holds only the part with ink, at `ink` within the laid-out text: a software renderer
    // shades every pixel of a copy, and most of a line's box is empty.
    SDL_Rect ink{};
    bool brokeWord = false;  // a word was wider than the wrap width and was cut
  };
  const Text& Get(const std::string& utf8, const TextStyle& style);

  // A font library set up ahead (on another thread), used instead of making one at the first label. Null:
  // setting it up failed with `error`, which is reported once; labels are then not drawn.
  void AdoptFonts(std::unique_ptr<FontLibrary> fonts, const std::string& error);
  // Font files that arrived after the fonts were set up (a page fetches some faces after its first frame):
  // `fonts` knows them, and every text is drawn again with it. Null keeps the fonts there are.
  void ReplaceFonts(std::unique_ptr<FontLibrary> fonts);
  // Fonts being set up elsewhere: `adopt` is called once, when a label is drawn before they were adopted,
  // and adopts them (waiting for them if it must) instead of a second library being made here.
  void AwaitFonts(std::function<void()> adopt) { awaitFonts_ = std::move(adopt); }

  // Marks the start of a frame; entries unused for `kKeepFrames` frames are dropped at the next one.
  void BeginFrame();
  // Drops every text not drawn since the last BeginFrame and closes the fonts no text holds.
  void ReleaseUnused();
  std::size_t size() const { return entries_.size(); }
  // How many textures the cache holds of `utf8` (in any size, colour or style).
  std::size_t TexturesOf(std::string_view utf8) const;
  // Whether the font library has been set up (it is only when a label is first drawn).
  bool fontsLoaded() const { return fonts_ != nullptr; }

  static constexpr std::uint64_t kKeepFrames = 120;

 private:
  using Key = std::tuple<std::string, int, std::uint32_t, int, int, std::string>;
  using KeyView = std::tuple<std::string_view, int, std::uint32_t, int, int, std::string_view>;
  // Finds entries by a view of the key, so that a lookup copies no text.
  struct KeyLess {
    using is_transparent = void;
    static KeyView View(const Key& k) {
      return {std::get<0>(k), std::get<1>(k), std::get<2>(k), std::get<3>(k), std::get<4>(k), std::get<5>(k)};
    }
    static const KeyView& View(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return View(a) < View(b);
    }
  };
  struct Entry {
    TexturePtr owned;
    Text text;
    std::uint64_t lastUsed = 0;
  };
  FontLibrary* Fonts();
  bool StartTtf();

  SDL_Renderer* renderer_;
  engine::Log& log_;
  FontLibraryMaker makeFonts_;
  std::unique_ptr<TtfLibrary> ttf_;
  std::unique_ptr<FontLibrary> fonts_;
  std::function<void()> awaitFonts_;
  bool fontsFailed_ = false;
  std::map<Key, Entry, KeyLess> entries_;
  std::uint64_t frame_ = 1;
};

}  // namespace platform
