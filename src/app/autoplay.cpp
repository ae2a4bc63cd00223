#include "app/autoplay.hpp"

#include "engine/log.hpp"
#include "game/game_manager.hpp"
#include "game/level_manager.hpp"
#include "game/solver/assessment.hpp"
#include "scene/game_session.hpp"
#include "services/rate_us_manger.hpp"

namespace Vessik::Duovex {

Autoplay::Autoplay(GameSession& session, const BoardGeometry& geometry, engine::Log& log)
    : session_(session), geometry_(geometry), log_(log) {}

bool Autoplay::Playing() const { return !session_.game().isGameOver; }

void Autoplay::BeforeFrame(long long frame) {
  if (!started_ && !Playing()) session_.PressPlay();  // nothing started play: press the menu's play control
  started_ = true;
  // The rate prompt holds board input off: close it as a player would, before this frame's tap.
  if (Plus::RateUsManger::instance != nullptr && Plus::RateUsManger::instance->isOpen())
    session_.Press("RateUI/BtnLater");
  // Play started between frames (the menu's play control): the level's first frame is this one.
  if (Playing() && !wasPlaying_) Plan(frame);
  wasPlaying_ = Playing();
  while (next_ < due_.size() && due_[next_] < frame) ++next_;
  if (next_ < due_.size() && due_[next_] == frame) {
    const engine::Vec2 screen = session_.world().screenSize();
    session_.world().input().RecordPointerDown({0.5f * screen.x, 0.5f * screen.y});
    ++next_;
  }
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
    } else {
      ++failed_;
    }
  }
  lastLevelPlayed_ = played;

  const int n = game.tableLevel();
  auto found = solutions_.find(n);
  if (found == solutions_.end()) {
    const Level level = *LevelManager::GetLevel(n, session_.store());
    const LevelAssessment a = AssessLevel(geometry_, level, n);
    found = solutions_.emplace(n, a.winnable ? a.solution.taps : std::vector<int>{}).first;
    if (!a.winnable) log_.WriteError("autoplay: no taps clear level " + std::to_string(n));
  }
  due_.clear();
  next_ = 0;
  for (int tap : found->second) due_.push_back(firstFrame + tap);
}

}  // namespace Vessik::Duovex
