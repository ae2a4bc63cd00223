/*
 * Connects the daily challenge to the menu and the result panel. Open either shows the result or
 * hands the menu a callback that begins the level after the exit. Refresh is the one place that
 * writes the texts; it runs at start, on a language change and before the panel opens. CloseResult
 * and Home both end a running daily before asking the menu to return.
 */
#include "ui/daily_ui.hpp"

#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui.hpp"
#include "game/daily/daily_challenge.hpp"
#include "game/daily/daily_texts.hpp"
#include "game/game_manager.hpp"
#include "ui/main_ui_controller.hpp"
#include "ui/window_anime_manager.hpp"

namespace Vessik::Duovex {

thread_local DailyUI* DailyUI::Instance = nullptr;

namespace {
// Falls back to the bare value when there is no localization or no formatted text, so a count of 3
// still shows as "3".
std::string Formatted(const engine::Localization* texts, const char* key, const std::string& value) {
  if (texts == nullptr) return value;
  return texts->GetFormattedText(key, std::vector<std::string>{value}).value_or(value);
}
}  // namespace

void DailyUI::Awake() {
  Instance = this;
  operations_.Serve(world().uiOperations(), "DailyUI",
                    {{"Open", [this] { Open(); }},
                     {"CloseResult", [this] { CloseResult(); }},
                     {"Share", [this] { Share(); }},
                     {"Home", [this] { Home(); }}});
  if (engine::Localization* texts = world().localization())
    listener_ = texts->AddListener([this] { Refresh(); });
}

void DailyUI::Start() {
  if (result != nullptr) {
    if (engine::Node* backdrop = result->Find("Backdrop")) backdrop->SetActive(false);
  }
  Refresh();
}

void DailyUI::OnDestroy() {
  operations_.Withdraw();
  // listener_ is empty when waking found no localization, and then there is nothing to remove.
  if (engine::Localization* texts = world().localization(); texts != nullptr && listener_)
    texts->RemoveListener(*listener_);
  listener_.reset();
  if (Instance == this) Instance = nullptr;
}

// A missing root, path or Label is skipped silently, so a layout may leave out any of these texts.
void DailyUI::SetText(engine::Node* root, const char* path, const std::string& text) {
  engine::Node* node = root != nullptr ? root->Find(path) : nullptr;
  if (auto* label = node != nullptr ? node->GetComponent<engine::Label>() : nullptr) label->text = text;
}

void DailyUI::Refresh() {
  if (daily == nullptr) return;
  const engine::Localization* texts = world().localization();
  // The panel and Share describe runDay, while the menu control shows today; the two dates need
  // not be the same.
  const int day = daily->runDay();
  const DailyRecord& r = daily->record();
  SetText(control, "Date", ShownDate(texts, daily->today()));
  SetText(control, "Streak/Count", std::to_string(daily->streak()));
  if (engine::Node* done = control != nullptr ? control->Find("Done") : nullptr)
    done->SetActive(daily->clearedToday());
  SetText(result, "Backdrop/Window/Date", ShownDate(texts, day));
  SetText(result, "Backdrop/Window/Tries",
          Formatted(texts, "TxtDailyTries", std::to_string(ClearedTryOn(r, day))));
  SetText(result, "Backdrop/Window/Time", Formatted(texts, "TxtDailyTime", PlayedTime(PlayedMsOn(r, day))));
  SetText(result, "Backdrop/Window/Streak",
          Formatted(texts, "TxtDailyStreak", std::to_string(StreakOn(r, day))));
  SetText(result, "Backdrop/Window/Best", Formatted(texts, "TxtDailyBest", std::to_string(r.bestStreak)));
}

void DailyUI::Open() {
  if (daily == nullptr || menu == nullptr) return;
  if (daily->clearedToday()) {
    ShowResult();
    return;
  }
  DailyChallenge* challenge = daily;
  daily->Prepare();  // made while the menu leaves
  // The callback holds the challenge itself, not this component. The menu ignores the request
  // unless it is the current screen.
  menu->LeaveFor([challenge] { challenge->Begin(); });
}

void DailyUI::ShowResult() {
  // Refreshed before the early return, so a call while the panel is already open still updates its
  // numbers.
  Refresh();
  if (resultShown_ || result == nullptr) return;
  resultShown_ = true;
  result->SetActive(true);
  if (resultAnime != nullptr) resultAnime->ShowWindowAnime();
}

void DailyUI::CloseResult() {
  // The flag makes a second close do nothing, so the daily is not ended twice.
  if (!resultShown_) return;
  resultShown_ = false;
  // The daily's end stops every tween: the panel's slide out starts after it.
  const bool afterClear = daily != nullptr && daily->running();
  if (afterClear) daily->End();
  if (resultAnime != nullptr) resultAnime->HideWindowAnime();
  if (afterClear && menu != nullptr) menu->ReturnToMenu();
}

void DailyUI::Share() {
  if (daily == nullptr || !share) return;
  const int day = daily->runDay();
  const DailyRecord& r = daily->record();
  share(DailyShareText(world().localization(), day, ClearedTryOn(r, day), StreakOn(r, day)));
}

void DailyUI::Home() {
  if (daily == nullptr || !daily->running()) return;
  daily->End();
  if (menu != nullptr) menu->ReturnToMenu();
}

}  // namespace Vessik::Duovex
