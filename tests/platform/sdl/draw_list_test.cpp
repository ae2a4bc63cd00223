// A frame's recorded calls: replayed they draw what the calls drawn directly draw, two recordings compare
// equal exactly when every call, state, vertex and texture is the same, and a window's renderer leaves out
// only the frames that would draw the frame on show again.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdl/draw_list.hpp"
#include "support/render_fixture.hpp"

namespace platform {
namespace {

using platform::DrawList;

constexpr int kSize = 64;

struct Canvas {
  Canvas() : target(support::DrawnSession::MakeTarget({kSize, kSize})) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int i = 0; i < 64; ++i) static_cast<Uint32*>(s->pixels)[i] = i % 3 == 0 ? 0x80ff8040u : 0xff2060a0u;
    picture = SDL_CreateTextureFromSurface(target->renderer(), s);
    other = SDL_CreateTextureFromSurface(target->renderer(), s);
    SDL_FreeSurface(s);
  }
  ~Canvas() {
    SDL_DestroyTexture(picture);
    SDL_DestroyTexture(other);
  }
  SDL_Renderer* renderer() const { return target->renderer(); }
  std::vector<Uint8> Pixels() const {
    std::vector<Uint8> out(kSize * kSize * 4);
    SDL_RenderReadPixels(renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kSize * 4);
    return out;
  }

  std::unique_ptr<platform::OffscreenTarget> target;
  SDL_Texture* picture = nullptr;
  SDL_Texture* other = nullptr;
};

// A frame of every kind of call, with state changes between two copies of one texture; `change` alters one
// thing in it (nothing for 0).
void RecordFrame(DrawList& list, const Canvas& c, int change) {
  SDL_Renderer* r = list.renderer();
  SDL_SetRenderDrawColor(r, 10, 20, 30, 255);
  list.Clear();
  SDL_SetRenderDrawBlendMode(r, change == 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, 200, change == 2 ? 101 : 100, 50, 128);
  list.FillRect({4.0f, 4.0f, 20.0f, change == 3 ? 11.0f : 10.0f});
  SDL_SetTextureColorMod(c.picture, 255, change == 4 ? 128 : 255, 255);
  SDL_SetTextureAlphaMod(c.picture, change == 5 ? 200 : 255);
  SDL_SetTextureBlendMode(c.picture, change == 6 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(c.picture, change == 12 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  const SDL_Rect part{1, 1, 4, 4};
  list.Copy(change == 7 ? c.other : c.picture, change == 8 ? &part : nullptr, {30.0f, 4.0f, 16.0f, 16.0f});
  SDL_SetTextureAlphaMod(c.picture, 90);
  // What follows draws only above y 50 (a scrolled list's view): it cuts the triangles.
  const SDL_Rect clip{0, 0, kSize, change == 13 ? 49 : 50};
  list.Clip(&clip);
  list.CopyEx(c.picture, nullptr, {30.0f, 30.0f, 16.0f, 16.0f}, change == 9 ? 90.0 : 0.0,
              SDL_FLIP_HORIZONTAL);
  const SDL_Vertex triangle[3] = {
      {{2.0f, 40.0f}, {255, 0, 0, 255}, {0.0f, 0.0f}},
      {{24.0f, 40.0f}, {0, 255, 0, static_cast<Uint8>(change == 10 ? 254 : 255)}, {1.0f, 0.0f}},
      {{12.0f, 60.0f}, {0, 0, 255, 255}, {0.5f, 1.0f}}};
  const int indices[3] = {0, 1, 2};
  list.Geometry(nullptr, triangle, 3, indices, 3);
  list.Geometry(c.picture, triangle, 3, indices, 3);
  list.Clip(nullptr);
  if (change == 11) list.FillRect({0.0f, 0.0f, 1.0f, 1.0f});
}

TEST(DrawList, ReplayDrawsWhatTheDirectCallsDraw) {
  Canvas direct;
  SDL_Renderer* r = direct.renderer();
  SDL_SetRenderDrawColor(r, 10, 20, 30, 255);
  SDL_RenderClear(r);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, 200, 100, 50, 128);
  const SDL_FRect fill{4.0f, 4.0f, 20.0f, 10.0f};
  SDL_RenderFillRectF(r, &fill);
  SDL_SetTextureColorMod(direct.picture, 255, 255, 255);
  SDL_SetTextureAlphaMod(direct.picture, 255);
  SDL_SetTextureBlendMode(direct.picture, SDL_BLENDMODE_BLEND);
  const SDL_FRect first{30.0f, 4.0f, 16.0f, 16.0f};
  SDL_RenderCopyF(r, direct.picture, nullptr, &first);
  SDL_SetTextureAlphaMod(direct.picture, 90);
  const SDL_Rect clip{0, 0, kSize, 50};
  SDL_RenderSetClipRect(r, &clip);
  const SDL_FRect second{30.0f, 30.0f, 16.0f, 16.0f};
  SDL_RenderCopyExF(r, direct.picture, nullptr, &second, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
  const SDL_Vertex triangle[3] = {{{2.0f, 40.0f}, {255, 0, 0, 255}, {0.0f, 0.0f}},
                                  {{24.0f, 40.0f}, {0, 255, 0, 255}, {1.0f, 0.0f}},
                                  {{12.0f, 60.0f}, {0, 0, 255, 255}, {0.5f, 1.0f}}};
  const int indices[3] = {0, 1, 2};
  SDL_RenderGeometry(r, nullptr, triangle, 3, indices, 3);
  SDL_RenderGeometry(r, direct.picture, triangle, 3, indices, 3);
  SDL_RenderSetClipRect(r, nullptr);

  Canvas replayed;
  DrawList list(replayed.renderer());
  RecordFrame(list, replayed, 0);
  // State set after the recording must not leak into the replay: each call takes the state of its moment.
  SDL_SetTextureAlphaMod(replayed.picture, 7);
  SDL_SetRenderDrawColor(replayed.renderer(), 1, 2, 3, 4);
  list.Replay();
  EXPECT_TRUE(direct.Pixels() == replayed.Pixels());
}

TEST(DrawList, EqualOnlyWhenEveryCallAndStateIsTheSame) {
  Canvas c;
  DrawList base(c.renderer());
  RecordFrame(base, c, 0);
  DrawList again(c.renderer());
  RecordFrame(again, c, 0);
  EXPECT_TRUE(again.SameAs(base));
  const char* changes[] = {"",
                           "fill blend mode",
                           "fill colour",
                           "fill size",
                           "texture colour tint",
                           "texture alpha",
                           "texture blend mode",
                           "other texture",
                           "source part",
                           "angle",
                           "vertex colour",
                           "one more call",
                           "texture scale mode",
                           "clip rect"};
  for (int change = 1; change < static_cast<int>(std::size(changes)); ++change) {
    DrawList changed(c.renderer());
    RecordFrame(changed, c, change);
    EXPECT_FALSE(changed.SameAs(base)) << changes[change];
  }
  again.Reset();
  EXPECT_EQ(again.size(), 0u);
  EXPECT_FALSE(again.SameAs(base));
}

// Records a frame on two canvases, replays it as recorded on one and after `change` (a pass over the list)
// on the other, and expects the same picture; returns how many calls the change left.
std::size_t CallsLeftForTheSamePicture(const std::function<void(DrawList&, const Canvas&)>& record,
                                       const std::function<void(DrawList&)>& change) {
  Canvas all;
  DrawList full(all.renderer());
  record(full, all);
  full.Replay();
  Canvas changed;
  DrawList list(changed.renderer());
  record(list, changed);
  change(list);
  EXPECT_TRUE(list.Replay().empty());
  EXPECT_TRUE(all.Pixels() == changed.Pixels());
  return list.size();
}

TEST(DrawList, LeavesOutWhatALaterOpaqueRectangleCoversAndDrawsTheSame) {
  const auto record = [](DrawList& list, const Canvas& c) {
    SDL_Renderer* r = list.renderer();
    SDL_SetRenderDrawColor(r, 10, 20, 30, 255);
    list.Clear();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 200, 100, 50, 128);
    list.FillRect({4.0f, 4.0f, 20.0f, 10.0f});  // under the opaque fill: left out
    SDL_SetTextureBlendMode(c.picture, SDL_BLENDMODE_BLEND);
    list.Copy(c.picture, nullptr, {30.0f, 30.0f, 30.0f, 30.0f});  // reaches past it: kept
    const SDL_Vertex triangle[3] = {{{2.0f, 40.0f}, {255, 0, 0, 255}, {0.0f, 0.0f}},
                                    {{24.0f, 40.0f}, {0, 255, 0, 255}, {1.0f, 0.0f}},
                                    {{12.0f, 48.0f}, {0, 0, 255, 255}, {0.5f, 1.0f}}};
    const int indices[3] = {0, 1, 2};
    list.Geometry(nullptr, triangle, 3, indices, 3);  // under it: left out
    SDL_SetRenderDrawColor(r, 0, 0, 0, 128);
    list.FillRect({0.0f, 0.0f, 10.0f, 10.0f});  // blended: it covers nothing
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 90, 90, 200, 255);
    list.FillRect({0.0f, 0.0f, 50.0f, 50.0f});
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 100);
    list.FillRect({20.0f, 20.0f, 40.0f, 5.0f});  // on top of it: kept
  };
  EXPECT_EQ(CallsLeftForTheSamePicture(record, [](DrawList& list) { list.DropCovered(); }), 4u)
      << "the clear, the copy, the opaque fill and the fill over it";
}

TEST(DrawList, AClippedOpaqueFillCoversOnlyInsideItsClip) {
  const auto record = [](DrawList& list, const Canvas&) {
    SDL_Renderer* r = list.renderer();
    SDL_SetRenderDrawColor(r, 10, 20, 30, 255);
    list.Clear();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 200, 100, 50, 128);
    list.FillRect({20.0f, 20.0f, 10.0f, 10.0f});  // beyond the clip below: shows
    const SDL_Rect clip{0, 0, 15, 15};
    list.Clip(&clip);
    list.FillRect({40.0f, 40.0f, 10.0f, 10.0f});  // outside its own clip: draws nothing
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 90, 90, 200, 255);
    list.FillRect({0.0f, 0.0f, 50.0f, 50.0f});
    list.Clip(nullptr);
  };
  EXPECT_EQ(CallsLeftForTheSamePicture(record, [](DrawList& list) { list.DropCovered(); }), 5u)
      << "all but the fill outside its clip";
}

// A window's opaque backdrop over the whole target is drawn as the clear; a fill that blends, or leaves an
// edge of the target, or comes after another call, is drawn as it was.
TEST(DrawList, AnOpaqueBackdropOfTheWholeTargetBecomesTheClear) {
  struct Case {
    const char* what;
    SDL_BlendMode blend;
    SDL_FRect rect;
    bool before;  // a copy drawn between the clear and the fill
    bool folded;
  };
  const float k = static_cast<float>(kSize);
  const Case cases[] = {
      {"the whole target", SDL_BLENDMODE_NONE, {0.0f, 0.0f, k, k}, false, true},
      {"past its edges", SDL_BLENDMODE_NONE, {-4.0f, -4.0f, k + 8.0f, k + 8.0f}, false, true},
      {"blended", SDL_BLENDMODE_BLEND, {0.0f, 0.0f, k, k}, false, false},
      {"a row short", SDL_BLENDMODE_NONE, {0.0f, 0.0f, k, k - 1.0f}, false, false},
      {"after a copy", SDL_BLENDMODE_NONE, {0.0f, 0.0f, k, k}, true, false},
  };
  for (const Case& t : cases) {
    const auto record = [&t](DrawList& list, const Canvas& c) {
      SDL_Renderer* r = list.renderer();
      SDL_SetRenderDrawColor(r, 10, 20, 30, 255);
      list.Clear();
      SDL_SetTextureBlendMode(c.picture, SDL_BLENDMODE_BLEND);
      if (t.before) list.Copy(c.picture, nullptr, {2.0f, 2.0f, 8.0f, 8.0f});
      SDL_SetRenderDrawBlendMode(r, t.blend);
      SDL_SetRenderDrawColor(r, 90, 90, 200, t.blend == SDL_BLENDMODE_NONE ? 255 : 128);
      list.FillRect(t.rect);
      list.Copy(c.picture, nullptr, {30.0f, 30.0f, 16.0f, 16.0f});
    };
    SCOPED_TRACE(t.what);
    const std::size_t calls = t.before ? 4 : 3;
    EXPECT_EQ(CallsLeftForTheSamePicture(record, [k](DrawList& list) { list.FoldBackdropIntoClear(k, k); }),
              t.folded ? calls - 1 : calls);
  }
}

TEST(SceneRendererSkipUnchanged, LeavesOutOnlyFramesThatRepeatTheFrameOnShow) {
  support::DrawnSession s({270.0f, 480.0f});
  s.renderer.SkipUnchanged(true);
  const auto frame = [&s] {
    s.Frames(1);
    return s.renderer.drawn();
  };
  EXPECT_TRUE(frame()) << "the first frame";
  // The menu settles (its pop-in and the board's first placement), then holds still.
  s.Frames(300);
  frame();
  EXPECT_FALSE(frame()) << "the menu at rest";
  EXPECT_FALSE(frame());
  s.renderer.Invalidate();
  EXPECT_TRUE(frame()) << "after the window lost its contents";
  EXPECT_FALSE(frame());
  s.renderer.ReleaseUnused();
  EXPECT_TRUE(frame()) << "after textures were let go";
  s.session->StartPlay();
  int drawn = 0;
  for (int i = 0; i < 10; ++i) drawn += frame() ? 1 : 0;
  EXPECT_EQ(drawn, 10) << "the board turns: every frame is new";
}

}  // namespace
}  // namespace platform
