/*
 * Slides the menu's two groups of elements in and out and tracks whether the menu, the exit or
 * play is current. DOAnimIN and DOAnimOUT each raise a start event, run both groups through
 * AnimateHalf, and raise the end event when both have reported. LeaveFor stores a callback before
 * the exit, TakePendingPlay gives it out once, and ReturnToMenu drops it if it is still waiting.
 * The screen state keeps repeated presses from starting a second exit or return.
 */
#include "ui/main_ui_controller.hpp"

#include <memory>
#include <utility>

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui.hpp"
#include "game/game_manager.hpp"
#include "ui/setting_manager.hpp"

namespace Vessik::Duovex {

thread_local MainUIController* MainUIController::Instance = nullptr;
thread_local MainUIController* MainUIController::self = nullptr;

namespace {

constexpr float kMoveSeconds = 0.5f;

// The record of one half: how many of its element tweens have completed, and what to call after the last.
struct HalfRecord {
  int countCompleted = 0;
  int length = 0;
  std::function<void()> done;
  void Completed() {
    // Equality makes done run once. The length must be set before the first completion: with three
    // elements and one empty slot the count is 1 after the slot and reaches 3 only with the last
    // move.
    if (++countCompleted == length && done) done();
  }
};

engine::Tween MoveAxis(engine::World& world, engine::RectTransform& rt, int axis, float to, float delay) {
  // The lambdas refer to the element's transform, so it has to outlive the tween. The transform's
  // address is also the tween's target.
  auto get = [&rt, axis] { return axis == 0 ? rt.anchoredPosition.x : rt.anchoredPosition.y; };
  auto set = [&rt, axis](float v) { (axis == 0 ? rt.anchoredPosition.x : rt.anchoredPosition.y) = v; };
  return world.tweens().To(&rt, get, set, to, kMoveSeconds).SetDelay(delay);
}

void Fade(engine::World& world, engine::CanvasGroup& group, float to, float seconds) {
  world.tweens().To(
      &group, [&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, to, seconds);
}

// Starts element i's move, with the fade that begins with it and the shared completion count.
void Animate(engine::World& world, engine::Node& element, int axis, float to, float delay, float fadeTo,
             float fadeSeconds, const std::shared_ptr<HalfRecord>& record) {
  auto* rt = element.GetComponent<engine::RectTransform>();
  auto* group = element.GetComponent<engine::CanvasGroup>();
  if (rt == nullptr) {
    // Still counted, since a skipped element would keep the half from ever completing.
    record->Completed();  // nothing to move: it is where it will be
    return;
  }
  // Only the move reports to the record; the fade is not waited for, and an element without a
  // CanvasGroup simply moves.
  MoveAxis(world, *rt, axis, to, delay)
      .OnStart([&world, group, fadeTo, fadeSeconds] {
        if (group != nullptr) Fade(world, *group, fadeTo, fadeSeconds);
      })
      .OnComplete([record] { record->Completed(); });
}

}  // namespace

void MainUIController::Awake() {
  Instance = this;
  self = this;
  world().ReleaseUnusedAssets();
  // One sixtieth of a second for a fixed step; the maximum of 0.05 equals three such steps.
  world().time().fixedDeltaTime = 0.016666668f;
  world().time().maximumDeltaTime = 0.05f;
  SetInGameScoreOut();
  operations_.Serve(world().uiOperations(), "MainUIController",
                    {{"DOAnimIN", [this] { DOAnimIN(); }},
                     {"DOAnimOUT", [this] { DOAnimOUT(); }},
                     {"StartGame", [this] { StartGame(); }},
                     {"OpenLanguage", [this] { OpenLanguage(); }},
                     {"OpenRate", [this] { OpenRate(); }},
                     {"OpenInvite", [this] { OpenInvite(); }}});
}

void MainUIController::Start() {
  if (doAnimInAtStart) DOAnimIN();
}

void MainUIController::OnDestroy() {
  operations_.Withdraw();
  if (Instance == this) Instance = nullptr;
  if (self == this) self = nullptr;
}

// The event is held by reference until the last move completes, so it must be a lasting object
// such as a member, not a temporary. The counter is shared by both copies of halfDone, and the
// second half to finish raises the event.
void MainUIController::RunBothHalves(Way way, const UiEvent& end) {
  auto halvesDone = std::make_shared<int>(0);
  const auto halfDone = [halvesDone, &end] {
    if (++*halvesDone < 2) return;
    *halvesDone = 0;
    end.Invoke();
  };
  AnimateHalf(toAnimateFromTop, kVertical, way, halfDone);
  AnimateHalf(toAnimateHorizontaly, kHorizontal, way, halfDone);
}

void MainUIController::DOAnimIN() {
  OnUIAnimInStart.Invoke();
  RunBothHalves(Way::In, OnUIAnimInEnd);
}

void MainUIController::DOAnimOUT() {
  DOAnimInScoreInGame();
  // Only an exit from the menu changes the state; the animation itself runs from any screen.
  if (screen_ == Screen::Menu) screen_ = Screen::Leaving;
  OnUIAnimOutStart.Invoke();
  RunBothHalves(Way::Out, OnUIAnimOutEnd);
}

// Elements rest at 0 on the animated axis and wait off screen at twice the screen's size. An empty
// list returns without calling done.
void MainUIController::AnimateHalf(const std::vector<engine::Node*>& elements, Axis axis, Way way,
                                   Callback done) {
  auto record = std::make_shared<HalfRecord>();
  if (elements.empty()) return;
  record->length = static_cast<int>(elements.size());
  record->done = std::move(done);
  const engine::Vec2 screen = world().screenSize();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    engine::Node* e = elements[i];
    if (e == nullptr) {
      record->Completed();  // an empty slot of the scene's list counts as done at once
      continue;
    }
    // The vertical group leaves to one side; the horizontal one alternates. On a screen 1000 wide,
    // element 0 goes to -2000 and element 1 to 2000.
    const float away = axis == kVertical ? 2.0f * screen.y : (i % 2 == 0 ? -2.0f : 2.0f) * screen.x;
    const float order = static_cast<float>(i);
    auto* group = e->GetComponent<engine::CanvasGroup>();
    if (way == Way::Out) {
      if (group != nullptr) group->alpha = 1.0f;
      // Each element starts 0.03 s after the one before: element 3 waits 0.19 s and is away at
      // 0.69 s.
      Animate(world(), *e, axis, away, 0.1f + 0.03f * order, 0.0f, 0.5f, record);
      continue;
    }
    // Placed away before the tween is made, so that the move has a distance to cover.
    if (auto* rt = e->GetComponent<engine::RectTransform>()) {
      (axis == kVertical ? rt->anchoredPosition.y : rt->anchoredPosition.x) = away;
    }
    if (axis == kHorizontal) {
      engine::Vec3 local = e->localPosition();
      local.z = 0.0f;
      e->SetLocalPosition(local);
    }
    if (group != nullptr) group->alpha = 0.0f;
    // The way in is slower and more widely staggered: element 3 waits 0.8 s and arrives at 1.3 s.
    Animate(world(), *e, axis, 0.0f, 0.5f + 0.1f * order, 1.0f, axis == kVertical ? 0.2f : 0.5f, record);
  }
}

void MainUIController::StartGame() {
  if (MainUI != nullptr) MainUI->SetActive(false);
  if (GameUI != nullptr) GameUI->SetActive(true);
  if (GameManager::self != nullptr) GameManager::self->isGaming = true;
  screen_ = Screen::Playing;
}

void MainUIController::LeaveFor(std::function<void()> play) {
  // The exit turns Menu into Leaving, so a second press is refused and cannot replace the stored
  // callback.
  if (screen_ != Screen::Menu) return;
  pendingPlay_ = std::move(play);
  DOAnimOUT();
}

// Taking the callback empties the slot, so it cannot be started twice; the result is empty when
// nothing waits.
std::function<void()> MainUIController::TakePendingPlay() { return std::exchange(pendingPlay_, nullptr); }

void MainUIController::ReturnToMenu() {
  if (screen_ == Screen::Menu) return;
  // Dropped so that a level chosen earlier cannot start after the menu is back.
  pendingPlay_ = nullptr;
  if (GameManager::self != nullptr) GameManager::self->isGaming = false;
  if (GameUI != nullptr) GameUI->SetActive(false);
  if (MainUI != nullptr) {
    MainUI->SetActive(true);
    // The exit took the menu's presses away; they come back with it.
    if (auto* group = MainUI->GetComponent<engine::CanvasGroup>()) group->interactable = true;
  }
  // Set before the animation, so the menu accepts LeaveFor while its elements are still sliding
  // in.
  screen_ = Screen::Menu;
  DOAnimIN();
}

void MainUIController::OpenLanguage() {
  if (SettingManager::Instance != nullptr) SettingManager::Instance->OpenTrans();
}

void MainUIController::OpenRate() {
  if (SettingManager::Instance != nullptr) SettingManager::Instance->OpenRate();
}

void MainUIController::OpenInvite() {
  if (SettingManager::Instance != nullptr) SettingManager::Instance->invite();
}

void MainUIController::SetScore(int score) {
  // Reaches the label through self, and does nothing when no controller is alive or no label is
  // set.
  if (self != nullptr && self->scoreIngame != nullptr) self->scoreIngame->text = std::to_string(score);
}

void MainUIController::SetUIBestScore(int point) {
  if (self != nullptr) self->SetBestText(point);
}

void MainUIController::SetBestText(int point) {
  if (textBest != nullptr) textBest->text = "Best\n " + std::to_string(point);
}

void MainUIController::DOAnimOutScore() {
  if (self != nullptr) self->DOAnimOutScoreInGame();
}

void MainUIController::DOAnimOutScoreInGame() {
  if (scoreIngame != nullptr) world().tweens().Kill(scoreIngame);
}

void MainUIController::DOAnimInScoreInGame() {
  if (scoreIngame != nullptr) world().tweens().Kill(scoreIngame);
  SetInGameScoreOut();
}

// Despite the name, the label is not moved: any tween on it is stopped.
void MainUIController::SetInGameScoreOut() {
  if (scoreIngame != nullptr) world().tweens().Kill(scoreIngame);
}

}  // namespace Vessik::Duovex
