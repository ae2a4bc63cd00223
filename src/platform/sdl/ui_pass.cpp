#include "platform/sdl/ui_pass.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/box_growth.hpp"
#include "engine/ui/ui.hpp"
#include "platform/sdl/draw_color.hpp"
#include "platform/sdl/label_box.hpp"
#include "platform/sdl/label_textures.hpp"
#include "platform/sdl/nine_slice.hpp"
#include "platform/sdl/texture_cache.hpp"

namespace platform {

namespace {

SDL_FRect ToFRect(const engine::Rect& r) { return {r.x, r.y, r.w, r.h}; }

void FillRect(DrawList& list, const SDL_FRect& rect, const engine::Color& color, float alpha) {
  SDL_Renderer* renderer = list.renderer();
  const SDL_Color c = ToSdlColor(color, alpha);
  if (c.a == 0) return;
  // An opaque fill replaces what is under it: without blending a software renderer need not read it.
  SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
  list.FillRect(rect);
}

// How a button's state shows on its face: lighter under the mouse, darker while held, faded when it
// cannot be used.
engine::Color StateTint(engine::Color c, const engine::Button* button, bool interactable) {
  if (button == nullptr) return c;
  if (!interactable) return {c.r, c.g, c.b, c.a * 0.45f};
  if (button->pressed) return {c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, c.a};
  if (button->hovered || (button->focused && button->focusRing))
    return {c.r + (1.0f - c.r) * 0.18f, c.g + (1.0f - c.g) * 0.18f, c.b + (1.0f - c.b) * 0.18f, c.a};
  return c;
}

// The outline `t` pixels thick just inside `box`.
void FillFrame(DrawList& list, const SDL_FRect& box, float t, const engine::Color& color, float alpha) {
  FillRect(list, {box.x, box.y, box.w, t}, color, alpha);
  FillRect(list, {box.x, box.y + box.h - t, box.w, t}, color, alpha);
  FillRect(list, {box.x, box.y + t, t, box.h - 2.0f * t}, color, alpha);
  FillRect(list, {box.x + box.w - t, box.y + t, t, box.h - 2.0f * t}, color, alpha);
}

// The keys' focus: a white ring just outside the control, edged in near-black on both sides, so that it
// shows on every background (the dark board, a light window, the white banner). A control at the edge of
// the screen (the banner) has its ring pulled in along that edge, over the control itself.
void DrawFocusRing(DrawList& list, const engine::Rect& r, float scale, float alpha, engine::Vec2 screen) {
  const float t = std::max(2.0f, std::round(4.0f * scale));
  const float edge = std::max(1.0f, std::round(1.5f * scale));
  const float out = std::round(3.0f * scale) + t + edge;
  const float x0 = std::max(0.0f, r.x - out);
  const float y0 = std::max(0.0f, r.y - out);
  const float x1 = std::min(screen.x, r.x + r.w + out);
  const float y1 = std::min(screen.y, r.y + r.h + out);
  if (x1 - x0 <= 4.0f * (t + edge) || y1 - y0 <= 4.0f * (t + edge)) return;
  const SDL_FRect box{x0, y0, x1 - x0, y1 - y0};
  FillFrame(list, box, t + 2.0f * edge, {0.06f, 0.07f, 0.1f, 0.9f}, alpha);
  FillFrame(list, {box.x + edge, box.y + edge, box.w - 2.0f * edge, box.h - 2.0f * edge}, t,
            {1.0f, 1.0f, 1.0f, 1.0f}, alpha);
}

// Climbs from the node itself to the root; a single group that is not interactable disables
// everything beneath it, whatever the groups in between say.
bool GroupsInteractable(const engine::Node& node) {
  for (const engine::Node* n = &node; n != nullptr; n = n->parent())
    if (const auto* g = n->GetComponent<engine::CanvasGroup>(); g != nullptr && !g->interactable)
      return false;
  return true;
}

void DrawImage(const UiDrawContext& ctx, const engine::Image& image, const engine::ScreenPlacement& at) {
  const SDL_FRect target = ToFRect(at.rect);
  const engine::Button* button = image.node().GetComponent<engine::Button>();
  const bool usable = button == nullptr || (button->interactable && GroupsInteractable(image.node()));
  const engine::Color color = StateTint(image.color, button, usable);
  if (image.picture.empty()) {
    FillRect(*ctx.list, target, color, at.alpha);
    return;
  }
  // Fetched before the alpha test below, so a picture that is faded out still counts as in use and
  // keeps its texture.
  const TextureCache::Picture& picture = ctx.textures->Get(image.picture);
  if (picture.texture == nullptr) return;
  const SDL_Color tint = ToSdlColor(color, at.alpha);
  if (tint.a == 0) return;  // nothing shows, but a software renderer would still shade every pixel
  // Without a border the whole picture is stretched over the target. The tint is set on the cached
  // texture, which other images may share, so it has to be set again before each copy.
  if (image.sliceBorder <= 0.0f) {
    TintTexture(picture.texture, color, at.alpha);
    ctx.list->Copy(picture.texture, nullptr, target);
    return;
  }
  // Picture pixels count as canvas units, so the borders scale with the canvas.
  const SlicePlan plan = PlanNineSlice(picture.width, picture.height, image.sliceBorder, target, at.scale);
  // A mesh takes its tint from its vertices, not from the texture.
  const SliceMesh mesh = MeshOf(plan, picture.width, picture.height, tint);
  ctx.list->Geometry(picture.texture, mesh.vertices.data(), mesh.vertexCount, mesh.indices.data(),
                     mesh.indexCount);
}

void DrawSlider(const UiDrawContext& ctx, const engine::Slider& slider, const engine::ScreenPlacement& at) {
  const SDL_FRect r = ToFRect(at.rect);
  // For a slider 200 x 40 at half its range, the track is 10 high and starts 15 down, the fill is
  // 100 wide, and the knob is 20 wide and spans 90 to 110. At either end half of the knob sticks
  // out of the rectangle.
  const float trackHeight = std::max(2.0f, r.h * 0.25f);
  const SDL_FRect track{r.x, r.y + (r.h - trackHeight) * 0.5f, r.w, trackHeight};
  FillRect(*ctx.list, track, {1.0f, 1.0f, 1.0f, 0.25f}, at.alpha);
  // Clamped so that a value outside the slider's range cannot push the fill or the knob off the
  // track.
  const float t = std::clamp(slider.normalized(), 0.0f, 1.0f);
  FillRect(*ctx.list, {track.x, track.y, track.w * t, track.h}, {1.0f, 1.0f, 1.0f, 0.9f}, at.alpha);
  const float knob = r.h;
  FillRect(*ctx.list, {r.x + r.w * t - knob * 0.25f, r.y, knob * 0.5f, knob}, {1.0f, 1.0f, 1.0f, 1.0f},
           at.alpha);
}

// A zoomed label as it would be placed unzoomed: the same middle, its size and scale divided by the zoom.
// False (and `at` as it was) when it is not zoomed.
// `zoom` is the label's own scale (and its ancestors') within its canvas. A zoomed label (a caption
// swelling for a moment) is set as it would be unzoomed and its picture drawn scaled about the middle of
// its box: its text keeps the one texture, where every size of the zoom would otherwise be set and
// rendered anew, a frame each.
bool Unzoom(engine::ScreenPlacement& at, float zoom) {
  if (zoom <= 0.0f || std::fabs(zoom - 1.0f) <= 1e-3f) return false;
  const engine::Vec2 middle{at.rect.x + at.rect.w * 0.5f, at.rect.y + at.rect.h * 0.5f};
  // To a 64th of a pixel: dividing by the zoom again must not take the box a pixel narrower (a wrap width
  // of another texture) at some sizes of the zoom.
  const auto undo = [zoom](float pixels) { return std::round(pixels / zoom * 64.0f) / 64.0f; };
  const float w = undo(at.rect.w);
  const float h = undo(at.rect.h);
  at.rect = {middle.x - w * 0.5f, middle.y - h * 0.5f, w, h};
  at.scale /= zoom;
  return true;
}

// Sets the label's text in its (unzoomed) box, fetching the texture of each size it tries; `drawn` is the
// last one, the size it is drawn at.
std::optional<LabelText> SetLabel(const UiDrawContext& ctx, const engine::Label& label,
                                  const engine::ScreenPlacement& at, const LabelTextures::Text*& drawn) {
  return SetLabelText(label, at, ctx.language, [&](const TextStyle& style) {
    TextStyle coloured = style;
    coloured.color = ToSdlColor(label.color);
    drawn = &ctx.labels->Get(label.text, coloured);
    return MeasuredText{drawn->width, drawn->height, drawn->brokeWord};
  });
}

void DrawLabel(const UiDrawContext& ctx, const engine::Label& label, engine::ScreenPlacement at, float zoom) {
  const engine::Vec2 middle{at.rect.x + at.rect.w * 0.5f, at.rect.y + at.rect.h * 0.5f};
  const bool zoomed = Unzoom(at, zoom);
  const LabelTextures::Text* drawn = nullptr;
  const auto set = SetLabel(ctx, label, at, drawn);
  if (!set || drawn == nullptr || drawn->texture == nullptr) return;
  SDL_FRect target{set->box.x + static_cast<float>(drawn->ink.x),
                   set->box.y + static_cast<float>(drawn->ink.y), static_cast<float>(drawn->ink.w),
                   static_cast<float>(drawn->ink.h)};
  if (zoomed) {
    target = {middle.x + (target.x - middle.x) * zoom, middle.y + (target.y - middle.y) * zoom,
              target.w * zoom, target.h * zoom};
  }
  SDL_SetTextureAlphaMod(drawn->texture, ToByte(at.alpha));
  // Scaled smoothly; at its own size, texel for pixel.
  SDL_SetTextureScaleMode(drawn->texture, zoomed ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  ctx.list->Copy(drawn->texture, nullptr, target);
}

// The clip the draw list has: elements of a scrolling list draw only inside its view.
struct ClipState {
  bool on = false;
  SDL_Rect rect{};
};

void ClipTo(DrawList& list, ClipState& state, const engine::ScreenPlacement& at) {
  SDL_Rect want{};
  if (at.clipped) {
    const float x0 = std::floor(at.clip.x), y0 = std::floor(at.clip.y);
    want = {static_cast<int>(x0), static_cast<int>(y0),
            static_cast<int>(std::ceil(at.clip.x + at.clip.w) - x0),
            static_cast<int>(std::ceil(at.clip.y + at.clip.h) - y0)};
  }
  if (at.clipped == state.on && (!at.clipped || SDL_RectEquals(&want, &state.rect))) return;
  state = {at.clipped, want};
  list.Clip(at.clipped ? &want : nullptr);
}

void DrawElement(const UiDrawContext& ctx, ClipState& clip, const engine::Node& node, engine::Vec2 screen,
                 float canvasScale);

void DrawChildren(const UiDrawContext& ctx, ClipState& clip, const engine::Node& node, engine::Vec2 screen,
                  float canvasScale) {
  for (std::size_t i = 0; i < node.childCount(); ++i) {
    const engine::Node& child = *node.GetChild(i);
    // A canvas inside another is drawn in its own turn, by its own sortingOrder.
    if (child.activeSelf() && child.GetComponent<engine::Canvas>() == nullptr)
      DrawElement(ctx, clip, child, screen, canvasScale);
  }
}

// What the node draws over its image: its slider, its label and its focus ring.
void DrawOverImage(const UiDrawContext& ctx, const engine::Node& node, const engine::ScreenPlacement& at,
                   engine::Vec2 screen, float canvasScale) {
  if (const auto* slider = node.GetComponent<engine::Slider>(); slider != nullptr && slider->enabled) {
    DrawSlider(ctx, *slider, at);
  }
  if (const auto* label = node.GetComponent<engine::Label>(); label != nullptr && label->enabled) {
    DrawLabel(ctx, *label, at, canvasScale > 0.0f ? at.scale / canvasScale : 1.0f);
  }
  if (const auto* button = node.GetComponent<engine::Button>();
      button != nullptr && button->focused && button->focusRing) {
    DrawFocusRing(*ctx.list, at.rect, at.scale, at.alpha, screen);
  }
}

void DrawElement(const UiDrawContext& ctx, ClipState& clip, const engine::Node& node, engine::Vec2 screen,
                 float canvasScale) {
  const auto* rt = node.GetComponent<engine::RectTransform>();
  if (rt != nullptr) {
    if (auto at = engine::PlaceOnScreen(*rt, screen); at && at->alpha > 0.0f) {
      // Scrolled out of view: so is everything inside it.
      const engine::Rect visible = at->Visible();
      if (at->clipped && at->rect.w > 0.0f && at->rect.h > 0.0f && (visible.w <= 0.0f || visible.h <= 0.0f))
        return;
      ClipTo(*ctx.list, clip, *at);
      const auto* image = node.GetComponent<engine::Image>();
      if (image != nullptr && image->enabled && image->drawnOnce && !ctx.inGroup) {
        // The panel and all it holds, as a group that may be drawn from a picture of its own.
        UiDrawContext inner = ctx;
        inner.inGroup = true;
        ctx.list->BeginGroup(reinterpret_cast<std::uintptr_t>(&node));
        DrawImage(inner, *image, *at);
        DrawOverImage(inner, node, *at, screen, canvasScale);
        DrawChildren(inner, clip, node, screen, canvasScale);
        ctx.list->EndGroup();
        return;
      }
      if (image != nullptr && image->enabled) DrawImage(ctx, *image, *at);
      DrawOverImage(ctx, node, *at, screen, canvasScale);
    } else if (at && at->alpha <= 0.0f) {
      return;  // a fully transparent group hides its whole subtree
    }
  }
  DrawChildren(ctx, clip, node, screen, canvasScale);
}

// Fetches the pictures and texts of `node` and of what it holds as DrawElement would draw them, whatever
// their opacity, and draws nothing: a hidden window made ready before it shows. One element that has to
// load something a frame is enough, so that making a window ready costs no frame much; false once this
// frame's element has loaded.
bool PrepareElement(const UiDrawContext& ctx, const engine::Node& node, engine::Vec2 screen,
                    float canvasScale) {
  if (const auto* rt = node.GetComponent<engine::RectTransform>()) {
    if (auto at = engine::PlaceOnScreen(*rt, screen)) {
      const std::size_t cached = ctx.textures->size() + ctx.labels->size();
      if (const auto* image = node.GetComponent<engine::Image>();
          image != nullptr && image->enabled && !image->picture.empty()) {
        ctx.textures->Get(image->picture);
      }
      if (const auto* label = node.GetComponent<engine::Label>(); label != nullptr && label->enabled) {
        Unzoom(*at, canvasScale > 0.0f ? at->scale / canvasScale : 1.0f);
        const LabelTextures::Text* drawn = nullptr;
        SetLabel(ctx, *label, *at, drawn);
      }
      if (ctx.textures->size() + ctx.labels->size() != cached) return false;
    }
  }
  for (std::size_t i = 0; i < node.childCount(); ++i) {
    const engine::Node& child = *node.GetChild(i);
    if (child.activeSelf() && !PrepareElement(ctx, child, screen, canvasScale)) return false;
  }
  return true;
}

float CanvasScaleOf(const engine::Node& node, engine::Vec2 screen) {
  for (const engine::Node* n = &node; n != nullptr; n = n->parent()) {
    if (const auto* canvas = n->GetComponent<engine::Canvas>()) return canvas->ScaleFactor(screen);
  }
  return 0.0f;
}

}  // namespace

void DrawUi(const UiDrawContext& ctx, engine::World& world) {
  // Kept between frames: a frame of the UI allocates nothing once its texts are drawn.
  static thread_local std::vector<const engine::Canvas*> canvases;
  canvases.clear();
  world.ForEachActive<engine::Canvas>([&](const engine::Canvas& c) { canvases.push_back(&c); });
  // Few canvases: an insertion sort keeps equal orders in creation order and allocates nothing.
  for (std::size_t i = 1; i < canvases.size(); ++i)
    for (std::size_t j = i; j > 0 && canvases[j]->sortingOrder < canvases[j - 1]->sortingOrder; --j)
      std::swap(canvases[j], canvases[j - 1]);
  const engine::Vec2 screen = world.screenSize();
  // Texts that their boxes cannot hold even at their smallest size get the room they need first, so that
  // what is drawn and what the pointer reaches is the grown layout.
  static thread_local engine::BoxGrowth growth;
  for (const engine::Canvas* canvas : canvases) {
    const float canvasScale = canvas->ScaleFactor(screen);
    // A zoomed label is measured as it is drawn (unzoomed), so that the zoom makes no texture of its own.
    const engine::TextHeightNeed need = [&ctx, canvasScale](const engine::Label& label,
                                                            engine::ScreenPlacement at) {
      const float zoom = canvasScale > 0.0f ? at.scale / canvasScale : 1.0f;
      const bool zoomed = Unzoom(at, zoom);
      const float height = TextHeightBeyondBox(label, at, ctx.language, [&](const TextStyle& style) {
        TextStyle coloured = style;  // as drawn, so that drawing finds these in the cache
        coloured.color = ToSdlColor(label.color);
        const LabelTextures::Text& laid = ctx.labels->Get(label.text, coloured);
        return MeasuredText{laid.width, laid.height, laid.brokeWord};
      });
      return zoomed ? height * zoom : height;
    };
    growth.Grow(canvas->node(), screen, need);
  }
  ClipState clip;
  for (const engine::Canvas* canvas : canvases)
    DrawElement(ctx, clip, canvas->node(), screen, canvas->ScaleFactor(screen));
  if (clip.on) ctx.list->Clip(nullptr);
  // After the frame's own: what it draws is fetched first, and a window that shows now is drawn, not
  // prepared.
  for (const engine::Node* window : world.readyWindows()) {
    if (!window->activeInHierarchy() && !PrepareElement(ctx, *window, screen, CanvasScaleOf(*window, screen)))
      break;
  }
}

}  // namespace platform
