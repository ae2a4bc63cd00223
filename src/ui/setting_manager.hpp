#pragma once
// The settings panel, opened from the in-game overlay: back to play, replay the level (as a failure), the
// language panel, the rate prompt, and the maker's three pages. Every way out goes through UIHide, so play
// input is allowed again whenever it closes.

#include <string>

#include "engine/core/component.hpp"
#include "engine/ui/ui_operations.hpp"

namespace engine {
class Node;
}

namespace Vessik::Duovex {

class WindowAnimeManager;

class SettingManager : public engine::Component {
 public:
  // The operation that opens the rate prompt; served by the rate prompt's own component.
  static constexpr const char* kRateUIShow = "RateUsManger.RateUIShow";
  // The invite control's operation, if anyone serves it; invite() itself does nothing more.
  static constexpr const char* kInvite = "Share.Invite";
  // Where Home goes on from the closed panel, if anyone serves it: the daily challenge goes back to the menu.
  // Numbered play has no menu to go back to, and Home only closes the panel.
  static constexpr const char* kHome = "DailyUI.Home";

  static thread_local SettingManager* Instance;

  engine::Node* UI = nullptr;
  // Optional: slides the panel in when it opens (it closes at once).
  WindowAnimeManager* anime = nullptr;
  // The maker's pages (settings of the app).
  std::string breltAddress;
  std::string facebookAddress;
  std::string twitterAddress;

  void UIShow();
  void UIHide();
  void Home();
  void Replay();
  void OpenRate();
  void OpenTrans();
  void invite();
  void Brelt();
  void Facebook();
  void Twitter();

  bool shown() const;

  // Serves "SettingManager.<operation>" for each of the operations above.
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::OperationSet operations_;
};

}  // namespace Vessik::Duovex
