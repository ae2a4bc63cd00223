/*
 * Shows, hides and follows a link notice whose address and icon are set from outside. The controls
 * reach it through named operations, and other code through the per-thread instance.
 */
#include "ui/link_manager.hpp"

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/url_opener.hpp"
#include "engine/ui/ui.hpp"
#include "ui/window_anime_manager.hpp"

namespace Vessik::Duovex {

thread_local LinkManager* LinkManager::instance = nullptr;

void LinkManager::Awake() {
  instance = this;
  operations_.Serve(world().uiOperations(), "LinkManager",
                    {{"UIShow", [this] { UIShow(); }}, {"UIHide", [this] { UIHide(); }}, {"OpenLink", [this] {
                                                                                            OpenLink();
                                                                                          }}});
}

void LinkManager::OnDestroy() {
  operations_.Withdraw();
  // If a second notice has woken since, instance points to that one and must survive this one's
  // end.
  if (instance == this) instance = nullptr;
}

void LinkManager::UIShow() {
  // The node is made active before its slide in begins.
  if (UI != nullptr) UI->SetActive(true);
  if (auto* anime = node().GetComponent<WindowAnimeManager>()) anime->ShowWindowAnime();
}

void LinkManager::UIHide() {
  // UI is not switched off here; without a WindowAnimeManager on this node the call changes
  // nothing.
  if (auto* anime = node().GetComponent<WindowAnimeManager>()) anime->HideWindowAnime();
}

// Address is passed on as it stands, without a check for an empty one.
void LinkManager::OpenLink() { world().urls().Open(Address); }

void LinkManager::SetImg(const engine::Image& img) {
  // Takes over the picture only; the icon's other properties stay as they are.
  if (iconimg != nullptr) iconimg->picture = img.picture;
}

}  // namespace Vessik::Duovex
