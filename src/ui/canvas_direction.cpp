/*
 * Sets the canvas's rightToLeft flag once on waking and again at each language change, through a
 * listener that lives as long as the component.
 */
#include "ui/canvas_direction.hpp"

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/text/language.hpp"
#include "engine/ui/ui.hpp"

namespace Vessik::Duovex {

void CanvasDirection::Awake() {
  if (engine::Localization* l10n = world().localization()) {
    listener_ = l10n->AddListener([this] { Apply(); });
    listening_ = true;
  }
  // The listener covers later changes; this call covers the language already current.
  Apply();
}

void CanvasDirection::OnDestroy() {
  // A default listener_ does not tell whether it was registered, so listening_ does.
  if (engine::Localization* l10n = world().localization(); l10n != nullptr && listening_)
    l10n->RemoveListener(listener_);
  listening_ = false;
}

void CanvasDirection::Apply() {
  auto* canvas = node().GetComponent<engine::Canvas>();
  const engine::Localization* l10n = world().localization();
  if (canvas != nullptr)
    canvas->rightToLeft = l10n != nullptr && engine::WritesRightToLeft(l10n->CurrentLanguage());
}

}  // namespace Vessik::Duovex
