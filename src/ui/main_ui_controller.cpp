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
    if (++countCompleted == length && done) done();
  }
};

engine::Tween MoveAxis(engine::World& world, engine::RectTransform& rt, int axis, float to, float delay) {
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
    record->Completed();  // nothing to move: it is where it will be
    return;
  }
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

void MainUIController::RunBothHalves(void (MainUIController::*top)(Callback),
                                     void (MainUIController::*sides)(Callback), const UiEvent& end) {
  struct CallRecord {
    bool animFromTopFinished = false;
    bool animHorizontallyFinished = false;
  };
  auto call = std::make_shared<CallRecord>();
  (this->*top)([call, &end] {
    call->animFromTopFinished = true;
    if (call->animHorizontallyFinished) {
      call->animFromTopFinished = call->animHorizontallyFinished = false;
      end.Invoke();
    }
  });
  (this->*sides)([call, &end] {
    call->animHorizontallyFinished = true;
    if (call->animFromTopFinished) {
      call->animFromTopFinished = call->animHorizontallyFinished = false;
      end.Invoke();
    }
  });
}

void MainUIController::DOAnimIN() {
  OnUIAnimInStart.Invoke();
  RunBothHalves(&MainUIController::AnimateINFromTop, &MainUIController::AnimateINHorizontaly, OnUIAnimInEnd);
}

void MainUIController::DOAnimOUT() {
  DOAnimInScoreInGame();
  if (screen_ == Screen::Menu) screen_ = Screen::Leaving;
  OnUIAnimOutStart.Invoke();
  RunBothHalves(&MainUIController::AnimateOUTFromTop, &MainUIController::AnimateOUTHorizontaly,
                OnUIAnimOutEnd);
}

void MainUIController::AnimateINFromTop(Callback done) {
  auto record = std::make_shared<HalfRecord>();
  if (toAnimateFromTop.empty()) return;
  record->length = static_cast<int>(toAnimateFromTop.size());
  record->done = std::move(done);
  const float h = world().screenSize().y;
  for (std::size_t i = 0; i < toAnimateFromTop.size(); ++i) {
    if (toAnimateFromTop[i] == nullptr) {
      record->Completed();  // a hole in the scene's list: nothing to animate
      continue;
    }
    engine::Node& e = *toAnimateFromTop[i];
    if (auto* rt = e.GetComponent<engine::RectTransform>()) rt->anchoredPosition.y = 2.0f * h;
    if (auto* group = e.GetComponent<engine::CanvasGroup>()) group->alpha = 0.0f;
    Animate(world(), e, 1, 0.0f, 0.5f + 0.1f * static_cast<float>(i), 1.0f, 0.2f, record);
  }
}

void MainUIController::AnimateINHorizontaly(Callback done) {
  auto record = std::make_shared<HalfRecord>();
  if (toAnimateHorizontaly.empty()) return;
  record->length = static_cast<int>(toAnimateHorizontaly.size());
  record->done = std::move(done);
  const float w = world().screenSize().x;
  for (std::size_t i = 0; i < toAnimateHorizontaly.size(); ++i) {
    engine::Node* e = toAnimateHorizontaly[i];
    if (e == nullptr) {
      record->Completed();  // an empty slot counts as done at once
      continue;
    }
    if (auto* rt = e->GetComponent<engine::RectTransform>())
      rt->anchoredPosition.x = (i % 2 == 0 ? -2.0f : 2.0f) * w;
    engine::Vec3 local = e->localPosition();
    local.z = 0.0f;
    e->SetLocalPosition(local);
    if (auto* group = e->GetComponent<engine::CanvasGroup>()) group->alpha = 0.0f;
    Animate(world(), *e, 0, 0.0f, 0.5f + 0.1f * static_cast<float>(i), 1.0f, 0.5f, record);
  }
}

void MainUIController::AnimateOUTFromTop(Callback done) {
  auto record = std::make_shared<HalfRecord>();
  if (toAnimateFromTop.empty()) return;
  record->length = static_cast<int>(toAnimateFromTop.size());
  record->done = std::move(done);
  const float h = world().screenSize().y;
  for (std::size_t i = 0; i < toAnimateFromTop.size(); ++i) {
    if (toAnimateFromTop[i] == nullptr) {
      record->Completed();
      continue;
    }
    engine::Node& e = *toAnimateFromTop[i];
    if (auto* group = e.GetComponent<engine::CanvasGroup>()) group->alpha = 1.0f;
    Animate(world(), e, 1, 2.0f * h, 0.1f + 0.03f * static_cast<float>(i), 0.0f, 0.5f, record);
  }
}

void MainUIController::AnimateOUTHorizontaly(Callback done) {
  auto record = std::make_shared<HalfRecord>();
  if (toAnimateHorizontaly.empty()) return;
  record->length = static_cast<int>(toAnimateHorizontaly.size());
  record->done = std::move(done);
  const float w = world().screenSize().x;
  for (std::size_t i = 0; i < toAnimateHorizontaly.size(); ++i) {
    if (toAnimateHorizontaly[i] == nullptr) {
      record->Completed();
      continue;
    }
    engine::Node& e = *toAnimateHorizontaly[i];
    if (auto* group = e.GetComponent<engine::CanvasGroup>()) group->alpha = 1.0f;
    Animate(world(), e, 0, (i % 2 == 0 ? -2.0f : 2.0f) * w, 0.1f + 0.03f * static_cast<float>(i), 0.0f, 0.5f,
            record);
  }
}

void MainUIController::StartGame() {
  if (MainUI != nullptr) MainUI->SetActive(false);
  if (GameUI != nullptr) GameUI->SetActive(true);
  if (GameManager::self != nullptr) GameManager::self->isGaming = true;
  screen_ = Screen::Playing;
}

void MainUIController::LeaveFor(std::function<void()> play) {
  if (screen_ != Screen::Menu) return;
  pendingPlay_ = std::move(play);
  DOAnimOUT();
}

std::function<void()> MainUIController::TakePendingPlay() { return std::exchange(pendingPlay_, nullptr); }

void MainUIController::ReturnToMenu() {
  if (screen_ == Screen::Menu) return;
  pendingPlay_ = nullptr;
  if (GameManager::self != nullptr) GameManager::self->isGaming = false;
  if (GameUI != nullptr) GameUI->SetActive(false);
  if (MainUI != nullptr) {
    MainUI->SetActive(true);
    // The exit took the menu's presses away; they come back with it.
    if (auto* group = MainUI->GetComponent<engine::CanvasGroup>()) group->interactable = true;
  }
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

void MainUIController::SetInGameScoreOut() {
  if (scoreIngame != nullptr) world().tweens().Kill(scoreIngame);
}

}  // namespace Vessik::Duovex
