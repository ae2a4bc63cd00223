/*
 * Every share ends in one call on shareSheet, and without a sheet nothing happens. ShareString
 * builds its text when it is pressed, so it follows the current language.
 */
#include "services/share_manager.hpp"

#include "engine/core/world.hpp"
#include "engine/services/share_sheet.hpp"
#include "engine/text/localization.hpp"

namespace Vessik::Plus {

void ShareManager::Awake() {
  operations_.Serve(world().uiOperations(), "ShareManager",
                    {{"ShareString", [this] { ShareString(); }}, {"ShareImg", [this] { ShareImg(); }}});
  invite_.Serve(world().uiOperations(), "Share", {{"Invite", [this] { ShareString(); }}});
}

// The served lambdas capture this, so both sets, one for each operation prefix, are withdrawn
// before the component goes.
void ShareManager::OnDestroy() {
  operations_.Withdraw();
  invite_.Withdraw();
}

std::string ShareManager::ShareText() const {
  const engine::Localization* texts = world().localization();
  // Without localization the message is empty and the text begins with the two spaces before
  // "Google Play".
  const std::string message = texts != nullptr ? texts->GetText("ShareMsg") : std::string();
  return message + "  Google Play  " + Gurl + GAppID + "  App Store  " + Aurl + AAppID;
}

void ShareManager::ShareString() {
  if (shareSheet != nullptr) shareSheet->ShareText(ShareText());
}

void ShareManager::ShareMessage(const std::string& text) {
  if (shareSheet != nullptr) shareSheet->ShareText(text);
}

void ShareManager::ShareImg() {
  // An empty asset name never reaches the sheet.
  if (image.empty() || shareSheet == nullptr) return;
  shareSheet->ShareImage(image);
}

}  // namespace Vessik::Plus
