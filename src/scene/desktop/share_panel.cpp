#include "scene/desktop/share_panel.hpp"

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui.hpp"
#include "platform/desktop/panel_share_sheet.hpp"
#include "ui/window_anime_manager.hpp"

namespace Vessik::Duovex {

namespace {
constexpr float kUnavailableAlpha = 0.35f;

// A control with nothing to act on stays in its place out of reach, its face dimmed; its "Reason", when it
// has one, says why at full strength.
void Offer(engine::Node* control, bool available) {
  if (control == nullptr) return;
  if (auto* button = control->GetComponent<engine::Button>()) button->interactable = available;
  for (std::size_t i = 0; i < control->childCount(); ++i) {
    engine::Node& part = *control->GetChild(i);
    if (part.name() == "Reason") {
      part.SetActive(!available);
      continue;
    }
    auto* group = part.GetComponent<engine::CanvasGroup>();
    if (group == nullptr) group = &part.AddComponent<engine::CanvasGroup>();
    group->alpha = available ? 1.0f : kUnavailableAlpha;
  }
}
}  // namespace

void SharePanel::Awake() {
  operations_.Serve(world().uiOperations(), "SharePanel",
                    {{"CopyText", [this] { sheet->CopyText(); }},
                     {"SavePicture", [this] { sheet->SavePicture(); }},
                     {"Email", [this] { sheet->Email(); }},
                     {"UIHide", [this] { UIHide(); }}});
  if (sheet != nullptr) sheet->openPanel = [this] { UIShow(); };
}

void SharePanel::OnDestroy() {
  operations_.Withdraw();
  if (sheet != nullptr) sheet->openPanel = nullptr;
}

void SharePanel::UIShow() {
  Refresh();
  if (shown_) return;  // a text and a picture shared by one control open it once
  shown_ = true;
  if (anime != nullptr) anime->ShowWindowAnime();
}

void SharePanel::UIHide() {
  if (!shown_) return;
  shown_ = false;
  if (anime != nullptr) anime->HideWindowAnime();
  if (sheet != nullptr) sheet->Clear();
}

void SharePanel::Refresh() {
  const bool hasText = sheet != nullptr && !sheet->text().empty();
  const bool hasPicture = sheet != nullptr && !sheet->picture().empty();
  if (preview != nullptr) {
    if (auto* label = preview->GetComponent<engine::Label>()) label->text = hasText ? sheet->text() : "";
  }
  // The shared picture, or the game's art that the layout gives it when only a text is shared: the panel
  // never opens on an empty space.
  if (auto* image = picture != nullptr ? picture->GetComponent<engine::Image>() : nullptr) {
    if (art_.empty()) art_ = image->picture;
    image->picture = hasPicture ? sheet->picture() : art_;
  }
  // What does not fit what is shared stays in its place, dimmed and out of reach.
  Offer(copyButton, hasText);
  Offer(emailButton, hasText);
  Offer(saveButton, hasPicture);
}

}  // namespace Vessik::Duovex
