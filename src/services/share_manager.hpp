#pragma once
// Kept as the design spells it (docs/architecture.md): CaptureScreenshot (an empty marker).
// Recommending the game: the invitation text in the current language with the game's links in both mobile
// stores, or a fixed picture, handed to the device's share sheet.

#include <string>

#include "engine/core/component.hpp"
#include "engine/ui/ui_operations.hpp"

namespace engine {
class ShareSheet;
}

namespace Vessik::Plus {

class ShareManager : public engine::Component {
 public:
  std::string image;  // asset name of the shared picture; empty when the scene sets none
  std::string Gurl;   // the Android store's app page, up to and including "id="
  std::string GAppID = "com.brelt.duovex";
  std::string Aurl;  // the iOS store's app page, up to where the numeric id follows
  std::string AAppID;
  engine::ShareSheet* shareSheet = nullptr;  // not owned

  void ShareString();
  void ShareImg();
  // Shares a text of the game's own (a daily challenge's result) through the same sheet.
  void ShareMessage(const std::string& text);

  // The text ShareString hands over.
  std::string ShareText() const;

  // Serves "ShareManager.ShareString" and "ShareManager.ShareImg" for the share controls, and the
  // invite controls' "Share.Invite" (the text).
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::OperationSet operations_;
  engine::OperationSet invite_;
};

// No screenshot is taken: this component has no fields and no behaviour.
class CaptureScreenshot : public engine::Component {};

}  // namespace Vessik::Plus
