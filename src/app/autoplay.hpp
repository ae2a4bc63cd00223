#pragma once
// A bot that plays the board with the solver's taps, level after level: a demo and a soak test. It watches
// the board for the start of each level (play turns on), solves that level for the board's geometry and
// taps at the solver's frames, counted from the level's first frame of play. It assumes one 1/60 s frame
// per step, as the headless runner runs. It closes an interstitial as soon as its close control works; on a
// level it cannot clear it loses until the skip button shows, then watches the rewarded video to its end.

#include <map>
#include <vector>

#include "game/solver/board_geometry.hpp"

namespace engine {
class Log;
}

namespace Vessik::Duovex {

class GameSession;

class Autoplay {
 public:
  Autoplay(GameSession& session, const BoardGeometry& geometry, engine::Log& log);

  // Before frame `frame` runs, after the inputs given for it: starts play if nothing has, notices a level
  // that started since the last frame, and presses when a tap is due.
  void BeforeFrame(long long frame);
  // After frame `frame` ran: notices a level that started during it (a restart after a flash).
  void AfterFrame(long long frame);

  int levelsCleared() const { return cleared_; }
  int levelsFailed() const { return failed_; }

 private:
  void Plan(long long firstFrame);
  void CloseInterstitial();
  bool Playing() const;

  GameSession& session_;
  BoardGeometry geometry_;
  engine::Log& log_;
  std::map<int, std::vector<int>> solutions_;  // taps by level number
  std::vector<long long> due_;                 // frames of the taps still to come, ascending
  std::size_t next_ = 0;
  bool wasPlaying_ = false;
  bool started_ = false;
  int lastLevelPlayed_ = 0;
  int cleared_ = 0;
  int failed_ = 0;
};

}  // namespace Vessik::Duovex
