#pragma once
// Draws the UI model: every active Canvas by its sortingOrder, and under each the elements in tree order
// (a parent before its children), placed by PlaceOnScreen. Images are stretched or 9-sliced, labels come
// from the text backend, sliders are a track, a fill and a knob; opacity groups fade what they hold. A
// panel whose image is `drawnOnce` is drawn with all it holds as one group of the draw list.

#include <SDL2/SDL.h>

#include <string>

#include "platform/sdl/draw_list.hpp"

namespace engine {
class World;
}

namespace platform {

class TextureCache;
class LabelTextures;

struct UiDrawContext {
  DrawList* list = nullptr;  // the frame's calls, and through it the renderer whose state they take
  TextureCache* textures = nullptr;
  LabelTextures* labels = nullptr;
  std::string language;  // BCP 47 of the current language, for the choice of Han designs
  bool inGroup = false;  // drawing inside a panel drawn once (DrawList::BeginGroup): groups do not nest
};

void DrawUi(const UiDrawContext& context, engine::World& world);

}  // namespace platform
