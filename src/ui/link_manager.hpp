#pragma once
// The link notice: a pop-up that offers to open an address (a cross-promoted game's store page), with the
// icon of what it links to. It slides in and out with the WindowAnimeManager of its own object.

#include <string>

#include "engine/core/component.hpp"
#include "engine/ui/ui_operations.hpp"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace Vessik::Duovex {

class LinkManager : public engine::Component {
 public:
  static thread_local LinkManager* instance;

  engine::Image* iconimg = nullptr;
  engine::Node* UI = nullptr;
  std::string Address;

  void UIShow();
  void UIHide();
  // Hands Address to the platform; the notice stays open.
  void OpenLink();
  // Shows the picture of `img` in the notice's icon.
  void SetImg(const engine::Image& img);
  void SetLink(const std::string& strings) { Address = strings; }

  // Serves "LinkManager.UIShow", ".UIHide" and ".OpenLink".
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::OperationSet operations_;
};

}  // namespace Vessik::Duovex
