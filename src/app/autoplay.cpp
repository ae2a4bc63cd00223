#include "app/autoplay.hpp"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "engine/core/log.hpp"
#include "game/game_manager.hpp"
#include "game/level_manager.hpp"
#include "game/solver/assessment.hpp"
#include "platform/local/house_ads.hpp"
#include "scene/game_session.hpp"
#include "services/rate_us_manger.hpp"

namespace Vessik::Duovex {

namespace {
constexpr int kTapsOnAStuckLevel = 60;
constexpr int kFramesBetweenStuckTaps = 20;
// Frames without a tap due while the level is still in play before the bot gives the try up.
constexpr long long kStallFrames = 90;
}  // namespace

Autoplay::Autoplay(GameSession& session, const BoardGeometry& geometry, engine::Log& log,
                   AutoplayTiming timing)
    : session_(session), geometry_(geometry), log_(log), timing_(timing), errors_(timing.seed) {}

bool Autoplay::Playing() const { return !session_.game().isGameOver; }

void Autoplay::BeforeFrame(long long frame) {
  CloseInterstitial();
  if (!started_ && !Playing()) session_.PressPlay();  // nothing started play: press the menu's play control
  started_ = true;
  // The rate prompt holds board input off: close it as a player would, before this frame's tap.
  if (Plus::RateUsManger::instance != nullptr && Plus::RateUsManger::instance->isOpen())
    session_.Press("RateUI/BtnLater");
  // Play started between frames (the menu's play control): the level's first frame is this one.
  if (Playing() && !wasPlaying_) Plan(frame);
  wasPlaying_ = Playing();
  // A frame in which the board's time stands still (an ad covers it) moves nothing on the rims: the
  // level's taps wait for it.
  if (Playing() && session_.world().time().timeScale == 0.0f) {
    for (std::size_t i = next_; i < due_.size(); ++i) ++due_[i];
  }
  while (next_ < due_.size() && due_[next_] < frame) ++next_;
  if (next_ < due_.size() && due_[next_] == frame) {
    const engine::Vec2 screen = session_.world().screenSize();
    session_.world().input().RecordPointerDown({0.5f * screen.x, 0.5f * screen.y});
    ++next_;
  }
  if (timing_.sd > 0.0 && Playing() && next_ >= due_.size()) {
    if (stalledSince_ < 0) stalledSince_ = frame;
    if (frame - stalledSince_ > kStallFrames) {
      stalledSince_ = -1;
      session_.game().DOGameOver();  // the settings panel's replay: the try counts as failed
    }
  }
}

void Autoplay::CloseInterstitial() {
  // As a player would: the close control as soon as it works. A rewarded video is left to run to its end.
  platform::HouseAds& ads = session_.ads();
  if (ads.showing() != platform::HouseAdFormat::Interstitial || !ads.CanClose()) return;
  // Pressed as soon as it works; until its window has caught up with the ad, the press waits a frame.
  (void)session_.Press("AdInterstitial/BtnClose");
}

void Autoplay::AfterFrame(long long frame) {
  // A restart builds and starts the next board inside the frame's tween update: its first frame of play is
  // the next one.
  if (Playing() && !wasPlaying_) Plan(frame + 1);
  wasPlaying_ = Playing();
}

void Autoplay::Plan(long long firstFrame) {
  GameManager& game = session_.game();
  const int played = game.levelPlayed();
  if (lastLevelPlayed_ != 0) {
    if (played > lastLevelPlayed_) {
      ++cleared_;
      const double p = plans_[lastTableLevel_].chance;
      if (timing_.sd > 0.0) {
        log_.Write("autoplay: level " + std::to_string(lastLevelPlayed_) + " cleared at try " +
                   std::to_string(triesOfLevel_) + " (first-try chance " + std::to_string(p) + ")");
      }
      firstTryClears_ += triesOfLevel_ == 1 ? 1 : 0;
      triesOfCleared_ += triesOfLevel_;
      expectedFirst_ += p;
      varianceFirst_ += p * (1.0 - p);
      expectedTries_ += p > 0.0 ? 1.0 / p : 0.0;
      varianceTries_ += p > 0.0 ? (1.0 - p) / (p * p) : 0.0;
      triesOfLevel_ = 0;
    } else {
      ++failed_;
    }
  }
  lastLevelPlayed_ = played;
  ++triesOfLevel_;
  stalledSince_ = -1;

  const int n = game.tableLevel();
  lastTableLevel_ = n;
  auto found = plans_.find(n);
  if (found == plans_.end()) {
    const Level level = *LevelManager::GetLevel(n, session_.store());
    // Only the taps are needed here: the level's measures (windows, difficulty, odds) are the level
    // tools' business and would take most of the bot's time.
    LevelModel model(geometry_, level);
    LevelSolution solved = SolveLevel(model, n);
    Plan_ plan;
    if (!solved.cleared) {
      log_.WriteError("autoplay: no taps clear level " + std::to_string(n));
    } else if (timing_.sd > 0.0) {
      plan.taps = CentreTaps(model, solved.taps.taps);
      plan.chance = ComputeClearChance(model, plan.taps, timing_.sd);
    } else {
      plan.taps = std::move(solved.taps.taps);
      plan.chance = 1.0;
    }
    found = plans_.emplace(n, std::move(plan)).first;
  }
  due_.clear();
  next_ = 0;
  if (!found->second.taps.empty()) {
    for (int tap : found->second.taps) due_.push_back(firstFrame + tap + errors_.Offset(timing_.sd));
    std::sort(due_.begin(), due_.end());
    return;
  }
  // Stuck as a player can be: once the skip button is up, watch the video to its end; until then keep
  // tapping, which loses the level again.
  if (session_.Press("GameUI/LockBtn").empty() && session_.Press("UnlockUI/BtnWatch").empty()) {
    log_.Write("autoplay: skipping level " + std::to_string(n) + " with a video");
    return;
  }
  for (int k = 0; k < kTapsOnAStuckLevel; ++k) due_.push_back(firstFrame + k * kFramesBetweenStuckTaps);
}

std::string Autoplay::Summary() const {
  std::ostringstream line;
  const int used = triesOfCleared_;
  line << std::fixed << std::setprecision(3) << "autoplay: " << cleared_ << " levels cleared in " << used
       << " tries (" << (used > 0 ? static_cast<double>(cleared_) / used : 0.0) << " clears per try), "
       << firstTryClears_ << " on the first try; with a timing error of " << std::setprecision(1)
       << timing_.sd << " frames the model predicts " << expectedTries_ << " +- " << std::sqrt(varianceTries_)
       << " tries (" << std::setprecision(3) << (expectedTries_ > 0.0 ? cleared_ / expectedTries_ : 0.0)
       << " clears per try) and " << std::setprecision(1) << expectedFirst_ << " +- "
       << std::sqrt(varianceFirst_) << " first-try clears";
  return line.str();
}

}  // namespace Vessik::Duovex
