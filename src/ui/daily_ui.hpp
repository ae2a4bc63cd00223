#pragma once
// The daily challenge's screens: the menu's daily control (the day's date, the streak, and a mark once the
// day is cleared), the result panel that a clear opens (tries, time, streak, best streak, share), and the
// way back to the menu. A press of the control leaves the menu for the day's level, or opens the day's
// result once it is cleared; closing the result after a clear, or Home in the settings panel during the
// daily, ends the daily and brings the menu back.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/ui_operations.hpp"

namespace engine {
class Node;
}

namespace Vessik::Duovex {

class DailyChallenge;
class MainUIController;
class WindowAnimeManager;

class DailyUI : public engine::Component {
 public:
  static thread_local DailyUI* Instance;

  DailyChallenge* daily = nullptr;
  MainUIController* menu = nullptr;
  engine::Node* control = nullptr;  // the menu's daily control
  engine::Node* result = nullptr;   // the result panel
  WindowAnimeManager* resultAnime = nullptr;
  std::function<void(const std::string& text)> share;  // hands a text to the share sheet

  void Open();
  void ShowResult();
  void CloseResult();
  void Share();
  // Back to the menu, when a daily runs.
  void Home();
  bool resultShown() const { return resultShown_; }
  // Writes the control's and the panel's texts again.
  void Refresh();

  // Serves "DailyUI.Open", ".CloseResult", ".Share" and ".Home".
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetText(engine::Node* root, const char* path, const std::string& text);

  bool resultShown_ = false;
  engine::OperationSet operations_;
  std::optional<engine::Localization::ListenerId> listener_;
};

}  // namespace Vessik::Duovex
