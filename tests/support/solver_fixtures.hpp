#pragma once
// Levels and the default board for the solver's tests.

#include "game/level.hpp"
#include "game/solver/board_geometry.hpp"

namespace support {

inline Vessik::Duovex::BoardGeometry DefaultBoard() { return Vessik::Duovex::BoardGeometry::FromScene({}); }

// One level; the turn takes `delay` seconds on both rims unless ratios are given.
inline Vessik::Duovex::Level MakeLevel(float delay, int ease, int loop, int queueTop, int onTop,
                                       int queueBottom, int onBottom, float ratioTop = 1.0f,
                                       float ratioBottom = 1.0f) {
  Vessik::Duovex::Level L;
  L.levelNumber = 1;
  L.rotateDelay = delay;
  L.rotateEaseType = ease;
  L.rotateLoopType = loop;
  L.ratioRotationSpeedTOP = ratioTop;
  L.ratioRotationSpeedBOTTOM = ratioBottom;
  L.DotsToTopList = queueTop;
  L.DotsOnTop = onTop;
  L.DotsToBtmList = queueBottom;
  L.DotsOnBtm = onBottom;
  return L;
}

}  // namespace support
