#pragma once
// Kept as the design spells it (docs/architecture.md): DOAnimIN, DOAnimOUT, toAnimateHorizontaly.
// The two top-level screens: the main menu, shown when the app opens, with its entrance and exit
// choreography, and the in-game overlay that replaces it when play starts. Elements of `toAnimateFromTop`
// drop in from above and leave upwards; those of `toAnimateHorizontaly` come from and leave to the left
// (even positions) or the right (odd positions). A UI element is a node with a RectTransform, whose
// anchored position is its local position, and an optional CanvasGroup, its opacity group.

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/ui/ui_operations.hpp"
#include "ui/ui_event.hpp"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace Vessik::Duovex {

class MainUIController : public engine::Component {
 public:
  // Menu: entrance running or done; Leaving: the exit runs; Playing: StartGame has run.
  enum class Screen { Menu, Leaving, Playing };

  static thread_local MainUIController* Instance;

  engine::Node* GameUI = nullptr;
  engine::Node* MainUI = nullptr;
  bool doAnimInAtStart = true;
  engine::Label* scoreIngame = nullptr;
  std::vector<engine::Node*> toAnimateFromTop;
  std::vector<engine::Node*> toAnimateHorizontaly;  // a null entry is an empty slot
  engine::Label* textBest = nullptr;
  UiEvent OnUIAnimInStart;
  UiEvent OnUIAnimInEnd;
  UiEvent OnUIAnimOutStart;
  UiEvent OnUIAnimOutEnd;

  void DOAnimIN();
  void DOAnimOUT();
  // Hides the menu, shows the overlay and lets taps reach the board.
  void StartGame();
  // Leaves the menu (DOAnimOUT) for a play of its own: at the end of the exit the scene starts `play`
  // instead of the numbered board (TakePendingPlay).
  void LeaveFor(std::function<void()> play);
  std::function<void()> TakePendingPlay();
  // Back from the board to the menu (a daily challenge ends so): the overlay hides, taps stop reaching the
  // board, and the menu shows and plays its entrance.
  void ReturnToMenu();
  void OpenLanguage();
  void OpenRate();
  void OpenInvite();
  static void SetScore(int score);
  static void SetUIBestScore(int point);
  void SetBestText(int point);
  static void DOAnimOutScore();
  void DOAnimOutScoreInGame();
  void DOAnimInScoreInGame();

  Screen screen() const { return screen_; }

  // Sets the engine's fixed step (1/60 s) and its cap per frame (three steps) and serves the operations
  // "MainUIController.DOAnimOUT", ".StartGame", ".OpenLanguage", ".OpenRate" and ".OpenInvite".
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static thread_local MainUIController* self;
  using Callback = std::function<void()>;

  enum class Way { In, Out };
  enum Axis { kHorizontal = 0, kVertical = 1 };

  void SetInGameScoreOut();
  // One half of the entrance (In) or the exit (Out): `elements` come from, or leave to, off the screen along
  // `axis` (above it; or beside it, on the left for even positions and the right for odd ones), one after
  // the other, fading in or out as they start. `done` runs when the last has arrived; never for an empty
  // list.
  void AnimateHalf(const std::vector<engine::Node*>& elements, Axis axis, Way way, Callback done);
  // Runs both halves and raises `end` once, when the later half is done.
  void RunBothHalves(Way way, const UiEvent& end);

  Screen screen_ = Screen::Menu;
  std::function<void()> pendingPlay_;
  engine::OperationSet operations_;
};

}  // namespace Vessik::Duovex
