#include "ui/window_anime_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui.hpp"

namespace Vessik::Duovex {

namespace {

// A window's own animation outlives the end of a level, whose flash kills every other tween: stopped half
// way, a window would stay part off the screen, blocking play with its close control out of reach.
engine::Tween SlideX(engine::World& world, engine::RectTransform& rt, float x, float seconds) {
  return world.tweens()
      .To(
          &rt, [&rt] { return rt.anchoredPosition.x; }, [&rt](float v) { rt.anchoredPosition.x = v; }, x,
          seconds)
      .SurviveKillAll();
}

engine::Tween Tint(engine::World& world, engine::Image& image, engine::Color color, float seconds) {
  return world.tweens()
      .To(
          &image, [&image] { return image.color; }, [&image](engine::Color c) { image.color = c; }, color,
          seconds)
      .SurviveKillAll();
}

// A pop-up opened again while it is still leaving (or closed while still coming in) must not keep the earlier
// call's tweens: two slides would fight over the window, and a finished fade-out would hide the backdrop of a
// pop-up that is now meant to be shown.
void StopEarlierTweens(engine::World& world, const engine::Node* window, const engine::Node* backdrop) {
  if (window != nullptr)
    if (auto* rt = window->GetComponent<engine::RectTransform>()) world.tweens().Kill(rt);
  if (backdrop != nullptr)
    if (auto* image = backdrop->GetComponent<engine::Image>()) world.tweens().Kill(image);
}

}  // namespace

void WindowAnimeManager::ShowWindowAnime() {
  if (MainUI == nullptr) {
    world().log().WriteError("WindowAnimeManager on " + node().name() + " has no backdrop to show");
    return;
  }
  StopEarlierTweens(world(), WindowUI, MainUI);
  MainUI->SetActive(true);
  if (WindowUI != nullptr) {
    if (auto* rt = WindowUI->GetComponent<engine::RectTransform>()) {
      rt->anchoredPosition.x = -kOffscreenX;
      SlideX(world(), *rt, 0.0f, AnimeDuration);
    }
  }
  if (auto* image = MainUI->GetComponent<engine::Image>()) {
    image->color = kHiddenTint;
    Tint(world(), *image, kShownTint, AnimeDuration);
  }
}

void WindowAnimeManager::HideWindowAnime() {
  StopEarlierTweens(world(), WindowUI, MainUI);
  if (WindowUI != nullptr) {
    if (auto* rt = WindowUI->GetComponent<engine::RectTransform>())
      SlideX(world(), *rt, kOffscreenX, AnimeDuration);
  }
  if (MainUI == nullptr) return;
  if (auto* image = MainUI->GetComponent<engine::Image>()) {
    Tint(world(), *image, kHiddenTint, AnimeDuration).OnComplete([this] { HideMainUI(); });
  }
}

void WindowAnimeManager::HideMainUI() {
  if (MainUI != nullptr) MainUI->SetActive(false);
}

}  // namespace Vessik::Duovex
