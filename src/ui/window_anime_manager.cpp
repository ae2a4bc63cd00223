#include "ui/window_anime_manager.hpp"

#include "engine/node.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"

namespace Vessik::Duovex {

namespace {

engine::Tween SlideX(engine::World& world, engine::RectTransform& rt, float x, float seconds) {
  return world.tweens().To(
      &rt, [&rt] { return rt.anchoredPosition.x; }, [&rt](float v) { rt.anchoredPosition.x = v; }, x,
      seconds);
}

engine::Tween Tint(engine::World& world, engine::Image& image, engine::Color color, float seconds) {
  return world.tweens().To(
      &image, [&image] { return image.color; }, [&image](engine::Color c) { image.color = c; }, color,
      seconds);
}

}  // namespace

void WindowAnimeManager::ShowWindowAnime() {
  if (MainUI == nullptr) {
    world().log().WriteError("WindowAnimeManager on " + node().name() + " has no backdrop to show");
    return;
  }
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
