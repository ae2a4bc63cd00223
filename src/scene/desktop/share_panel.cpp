#include "scene/desktop/share_panel.hpp"

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui.hpp"
#include "platform/desktop/panel_share_sheet.hpp"
#include "ui/window_anime_manager.hpp"

namespace Vessik::Duovex {

namespace {
constexpr float kUnavailableAlpha = 0.35f;

void Offer(engine::Node* control, bool available) {
  if (control == nullptr) return;
  if (auto* button = control->GetComponent<engine::Button>()) button->interactable = available;
  auto* group = control->GetComponent<engine::CanvasGroup>();
  if (group == nullptr) group = &control->AddComponent<engine::CanvasGroup>();
  group->alpha = available ? 1.0f : kUnavailableAlpha;
  group->interactable = available;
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
  if (picture != nullptr) {
    picture->SetActive(hasPicture);
    if (auto* image = picture->GetComponent<engine::Image>(); image != nullptr && hasPicture)
      image->picture = sheet->picture();
  }
  // What does not fit what is shared stays in its place, dimmed and out of reach.
  Offer(copyButton, hasText);
  Offer(emailButton, hasText);
  Offer(saveButton, hasPicture);
}

}  // namespace Vessik::Duovex
