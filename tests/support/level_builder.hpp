#pragma once
// A level made in code, field by field by name:
//
//   LevelBuilder().Number(2).Top(3, 1).Bottom(3, 0).Turn(6.0f).Build()
//
// What a test does not set is a board that practically stands still: a turn of 100000 seconds, linear
// easing (code 1), incremental loops (code 2), both rims at speed ratio 1, level number 1, no dots.

#include <memory>

#include "game/level.hpp"

namespace support {

class LevelBuilder {
 public:
  LevelBuilder() {
    level_.levelNumber = 1;
    level_.rotateDelay = 100000.0f;
    level_.rotateEaseType = 1;
    level_.rotateLoopType = 2;
    level_.ratioRotationSpeedTOP = 1.0f;
    level_.ratioRotationSpeedBOTTOM = 1.0f;
  }

  LevelBuilder& Number(int n) {
    level_.levelNumber = n;
    return *this;
  }
  // Seconds of one full turn before the speed ratios apply.
  LevelBuilder& Turn(float seconds) {
    level_.rotateDelay = seconds;
    return *this;
  }
  LevelBuilder& Ease(int code) {
    level_.rotateEaseType = code;
    return *this;
  }
  // 0 restart, 1 yoyo, 2 incremental.
  LevelBuilder& Loop(int code) {
    level_.rotateLoopType = code;
    return *this;
  }
  LevelBuilder& Ratios(float top, float bottom) {
    level_.ratioRotationSpeedTOP = top;
    level_.ratioRotationSpeedBOTTOM = bottom;
    return *this;
  }
  // Dots waiting in the upper queue and dots on the upper rim at the start.
  LevelBuilder& Top(int queued, int onRim) {
    level_.DotsToTopList = queued;
    level_.DotsOnTop = onRim;
    return *this;
  }
  LevelBuilder& Bottom(int queued, int onRim) {
    level_.DotsToBtmList = queued;
    level_.DotsOnBtm = onRim;
    return *this;
  }

  Vessik::Duovex::Level Build() const { return level_; }
  std::shared_ptr<Vessik::Duovex::Level> Shared() const {
    return std::make_shared<Vessik::Duovex::Level>(level_);
  }

 private:
  Vessik::Duovex::Level level_;
};

}  // namespace support
