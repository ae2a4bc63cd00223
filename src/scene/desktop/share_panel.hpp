#pragma once
// The desktop share sheet's panel ("ShareUI"): opens over whatever is shown when something is shared,
// previews it, and runs the sheet's actions from its buttons (copy the text, save the picture, e-mail).
// Closing it forgets what was shared.

#include <string>

#include "engine/core/component.hpp"
#include "engine/ui/ui_operations.hpp"

namespace engine {
class Node;
}

namespace platform {
class PanelShareSheet;
}

namespace Vessik::Duovex {

class WindowAnimeManager;

class SharePanel : public engine::Component {
 public:
  platform::PanelShareSheet* sheet = nullptr;  // not owned
  WindowAnimeManager* anime = nullptr;
  engine::Node* preview = nullptr;  // label of the shared text
  engine::Node* picture = nullptr;  // image of the shared picture; the layout's own picture otherwise
  engine::Node* copyButton = nullptr;
  engine::Node* saveButton = nullptr;
  engine::Node* emailButton = nullptr;

  void UIShow();
  void UIHide();
  bool shown() const { return shown_; }

  // Serves "SharePanel.CopyText", ".SavePicture", ".Email" and ".UIHide".
  void Awake() override;
  void OnDestroy() override;

 private:
  void Refresh();
  bool shown_ = false;
  std::string art_;  // the picture the layout gave Picture
  engine::OperationSet operations_;
};

}  // namespace Vessik::Duovex
