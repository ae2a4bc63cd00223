#pragma once
// A bot that plays the board with the solver's taps, level after level: a demo and a soak test. It watches
// the board for the start of each level (play turns on), solves that level for the board's geometry and
// taps at the solver's frames, counted from the level's first frame of play. It assumes one 1/60 s frame
// per step, as the headless runner runs. It closes an interstitial as soon as its close control works; on a
// level it cannot clear it loses until the skip button shows, then watches the rewarded video to its end.
//
// Given a timing error, it plays like the timing model's person instead: it aims at the middle of each tap's
// window and misses by a seeded normal error at every try, and tries a level again until it clears it. A try
// that stalls (a tap came too early and the board ignored it, so dots are left and no tap is due) is given up
// with the settings panel's replay. It counts the tries and compares them with the model's chances.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/solver/board_geometry.hpp"
#include "game/solver/human_timing.hpp"

namespace engine {
class Log;
}

namespace Vessik::Duovex {

class GameSession;

// How the bot taps: on the solver's frames (no error), or like a person with a timing error of `sd` frames.
struct AutoplayTiming {
  double sd = 0.0;
  std::uint64_t seed = 1;
};

class Autoplay {
 public:
  Autoplay(GameSession& session, const BoardGeometry& geometry, engine::Log& log, AutoplayTiming timing = {});

  // Before frame `frame` runs, after the inputs given for it: starts play if nothing has, notices a level
  // that started since the last frame, and presses when a tap is due.
  void BeforeFrame(long long frame);
  // After frame `frame` ran: notices a level that started during it (a restart after a flash).
  void AfterFrame(long long frame);

  int levelsCleared() const { return cleared_; }
  int levelsFailed() const { return failed_; }
  int firstTryClears() const { return firstTryClears_; }
  // Tries observed against the model's prediction, in one line (with a timing error only).
  std::string Summary() const;

 private:
  struct Plan_ {
    std::vector<int> taps;
    double chance = 0.0;  // the model's first-try clear chance with those taps and the bot's error
  };
  void Plan(long long firstFrame);
  void CloseInterstitial();
  bool Playing() const;

  GameSession& session_;
  BoardGeometry geometry_;
  engine::Log& log_;
  AutoplayTiming timing_;
  TimingErrors errors_;
  std::map<int, Plan_> plans_;  // taps by level number
  std::vector<long long> due_;  // frames of the taps still to come, ascending
  std::size_t next_ = 0;
  bool wasPlaying_ = false;
  bool started_ = false;
  int lastLevelPlayed_ = 0;
  int lastTableLevel_ = 0;
  int cleared_ = 0;
  int failed_ = 0;
  int triesOfLevel_ = 0;  // tries of the level in play, this one included
  int firstTryClears_ = 0;
  int triesOfCleared_ = 0;  // tries of the levels cleared so far
  // The model's view of the levels cleared so far: sum of first-try chances, of their variances, of the
  // expected tries and of their variances.
  double expectedFirst_ = 0.0;
  double varianceFirst_ = 0.0;
  double expectedTries_ = 0.0;
  double varianceTries_ = 0.0;
  long long stalledSince_ = -1;  // frame from which no tap is due while the level is in play
};

}  // namespace Vessik::Duovex
