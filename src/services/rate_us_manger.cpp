/*
 * Decides when to ask for a rating and by which route: the platform's in-app review or the game's
 * own window. RateUIAutoShow counts calls in the store and, when enough have come, starts
 * IE_Review or opens the window with its never button. The window blocks board input while open,
 * and RateUIHide gives it back. Two stored flags steer later prompts: one ends them for good, the
 * other tells that an in-app review has gone through.
 */
#include "services/rate_us_manger.hpp"

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/services/review.hpp"
#include "engine/services/url_opener.hpp"
#include "game/game_manager.hpp"
#include "game/progress_keys.hpp"
#include "ui/window_anime_manager.hpp"

namespace Vessik::Plus {

namespace keys = Duovex::keys;

thread_local RateUsManger* RateUsManger::instance = nullptr;

namespace {
constexpr int kFirstCountedLevel = 8;
constexpr int kCountedClearsBeforePrompt = 5;

void SetBoardInput(bool on) {
  if (Duovex::GameManager::self != nullptr) Duovex::GameManager::self->isGaming = on;
}
}  // namespace

void RateUsManger::Awake() {
  instance = this;
  operations_.Serve(world().uiOperations(), "RateUsManger",
                    {{"RateUIShow", [this] { RateUIShow(); }},
                     {"RateUIHide", [this] { RateUIHide(); }},
                     {"NeverShow", [this] { NeverShow(); }},
                     {"OpenUrl", [this] { OpenUrl(); }},
                     {"OpenReview", [this] { OpenReview(); }}});
}

void RateUsManger::OnDestroy() {
  // The served operations capture `this`, so they are withdrawn before the component goes.
  operations_.Withdraw();
  if (instance == this) instance = nullptr;
}

void RateUsManger::Start() { RateUIHide(); }

void RateUsManger::RateUIAutoShow() {
  engine::KeyValueStore& store = world().store();
  // Calls below level 8 return before the counter is read, so they do not add to it.
  if (store.GetInt(keys::kLevelPlayed, 1) < kFirstCountedLevel) return;
  const int c = store.GetInt(keys::kShowRate, 0);
  if (store.GetInt(keys::kAutoShowRate, 0) != 0) return;
  // From 0, five calls store 1 to 5 and return; the sixth finds 5, prompts and sets the count back
  // to 0.
  if (c < kCountedClearsBeforePrompt) {
    store.SetInt(keys::kShowRate, c + 1);
    store.Flush();
    return;
  }
  // Set once an in-app review has ended without error; the next prompt then uses the game's own
  // window. Otherwise the in-app review is tried.
  if (store.GetInt(keys::kInAppRate, 0) != 0) {
    ShowWithNeverButton();
  } else {
    StartRoutine(IE_Review());
  }
  store.SetInt(keys::kShowRate, 0);
  store.Flush();
}

void RateUsManger::RateUIShow() {
  SetBoardInput(false);
  if (RateUI != nullptr) RateUI->SetActive(true);
  open_ = true;
  if (anime != nullptr) anime->ShowWindowAnime();
}

void RateUsManger::RateUIHide() {
  // The never button belongs to the automatic prompt; hiding it here keeps it out of a window
  // later opened by plain RateUIShow.
  if (NeverBtn != nullptr) NeverBtn->SetActive(false);
  if (anime != nullptr) {
    anime->HideWindowAnime();
  } else if (RateUI != nullptr) {
    // Without an animation the panel is switched off directly; with one, closing is left to
    // HideWindowAnime.
    RateUI->SetActive(false);
  }
  open_ = false;
  SetBoardInput(true);
}

void RateUsManger::NeverShow() {
  world().store().SetInt(keys::kAutoShowRate, 1);
  world().store().Flush();
  RateUIHide();
}

void RateUsManger::OpenUrl() {
  world().urls().Open(Link);
  // Opening the link counts as an answer: RateUIAutoShow stops at this flag from now on. The
  // window itself stays open.
  world().store().SetInt(keys::kAutoShowRate, 1);
  world().store().Flush();
}

void RateUsManger::OpenReview() { StartRoutine(IE_Review()); }

void RateUsManger::ShowWithNeverButton() {
  RateUIShow();
  if (NeverBtn != nullptr) NeverBtn->SetActive(true);
}

engine::Routine RateUsManger::IE_Review() {
  // Without a review service there is no store to ask: the same fallback as a store that is not found.
  std::unique_ptr<engine::ReviewClient> client = review != nullptr ? review->CreateClient() : nullptr;
  std::shared_ptr<engine::ReviewRequestOperation> request;
  if (client != nullptr) {
    request = client->RequestReviewFlow();
    co_await engine::WaitFor{*request};
  }
  engine::ReviewErrorCode requestError =
      request != nullptr ? request->error : engine::ReviewErrorCode::StoreNotFound;
  // A request that claims success but brings no info cannot be launched: it failed.
  if (requestError == engine::ReviewErrorCode::NoError && !request->reviewInfo)
    requestError = engine::ReviewErrorCode::ErrorRequestingFlow;
  if (requestError != engine::ReviewErrorCode::NoError) {
    world().log().Write("requestFlowOperation:" + std::string(engine::ReviewErrorName(requestError)));
    // Leaves the next automatic prompt on the in-app route, while this one falls back to the
    // window.
    world().store().SetInt(keys::kInAppRate, 0);
    ShowWithNeverButton();
    co_return;
  }
  // Client, request and review info all exist here: a missing client counts as StoreNotFound, and
  // missing info was turned into an error above.
  std::shared_ptr<engine::ReviewLaunchOperation> launch = client->LaunchReviewFlow(*request->reviewInfo);
  co_await engine::WaitFor{*launch};
  // A failed launch changes no flag and opens no window, so the next automatic prompt chooses its
  // route as this one did.
  if (launch->error == engine::ReviewErrorCode::NoError) {
    world().store().SetInt(keys::kInAppRate, 1);
    world().log().Write("open review over !");
  }
}

}  // namespace Vessik::Plus
