#include "scene/save_notice.hpp"

#include "engine/core/node.hpp"
#include "engine/ui/ui.hpp"
#include "platform/sqlite/background_store.hpp"

namespace Vessik::Duovex {

void SaveNotice::Update() {
  if (store == nullptr) return;
  // Reports are handed over at every frame, whether or not the notice changes.
  store->DeliverReports();
  const bool show = store->failing();
  if (notice != nullptr && notice->activeSelf() != show) notice->SetActive(show);
}

SaveNotice& AddSaveNotice(engine::Node& canvas, platform::BackgroundStore* store) {
  engine::Node& watcher = canvas.CreateChild("SaveNoticeWatcher");
  engine::Node& notice = watcher.CreateChild(SaveNotice::kNodeName);
  auto& rt = notice.AddComponent<engine::RectTransform>();
  // Near the bottom: the level caption holds the top, and a banner takes the bottom edge itself.
  rt.anchorMin = {0.0f, 0.0f};
  rt.anchorMax = {1.0f, 0.0f};
  rt.pivot = {0.5f, 0.0f};
  rt.anchoredPosition = {0.0f, 200.0f};
  rt.sizeDelta = {-48.0f, 100.0f};  // two lines: the notice is long in some languages
  auto& backing = notice.AddComponent<engine::Image>();
  backing.color = {0.0f, 0.0f, 0.0f, 0.55f};
  backing.raycastTarget = false;  // taps go through to the board
  engine::Node& caption = notice.CreateChild("Text");
  caption.AddComponent<engine::RectTransform>().Stretch(12.0f);
  auto& label = caption.AddComponent<engine::Label>();
  label.text = SaveNotice::kText;  // until the texts are bound, and where they are missing
  label.textKey = SaveNotice::kTextKey;
  label.fontSize = 34.0f;
  label.color = {1.0f, 1.0f, 1.0f, 1.0f};
  notice.SetActive(store == nullptr);
  auto& component = watcher.AddComponent<SaveNotice>();
  component.store = store;
  component.notice = &notice;
  return component;
}

}  // namespace Vessik::Duovex
