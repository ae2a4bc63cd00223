#pragma once
// A fast model of one level as the headless game plays it: both rims turn as the tween layer turns them, a
// tap sends the front dot of each queue on the board's flight path, and a dot touching another dot at any
// physics step fails the level. Frames are counted from the first frame of play (0); a tap at frame F is
// recorded before frame F runs and is seen by that frame's physics step.
//
// Pipeline of one shot tapped at frame F (the default board: four frames of flight):
//   F      physics step: the shot dots become triggers, still on queue slot 0;
//   F+1    physics step; routine phase: the dots leave the queues and move; end of frame: they move again;
//   F+2..  physics step with the dots where the last move left them; end of frame: one move;
//   X      the frame whose move (or launch) brings the reference dot onto its target: both dots are fixed,
//          in that phase, on their rims as the rims stand then; a tap may start the next shot from X+1;
//   X+1    physics step: the fixed dots are solid; routine phase: the shot finishes (the level clears when
//          both queues are empty).
// Every physics step sees the rims as the tween update of the frame before left them.

#include <vector>

#include "engine/math.hpp"
#include "game/level.hpp"
#include "game/solver/board_geometry.hpp"
#include "game/solver/rim_motion.hpp"

namespace Vessik::Duovex {

// Where a shot's dots are at one physics step of their flight.
struct FlightStep {
  int offset = 0;  // frames after the tap
  engine::Vec2 top;
  engine::Vec2 bottom;
  bool topNearRim = true;     // the TOP dot is close enough to the TOP rim for a contact
  bool bottomNearRim = true;  // the BOTTOM dot is close enough to the BOTTOM rim
};

struct ShotTimeline {
  bool arrives = false;  // false when the reference dot never reaches its target (no speed)
  std::vector<FlightStep>
      flight;                  // physics steps from the tap to the fixing frame, while the dots are triggers
  int fixOffset = 0;           // the fixing frame X, after the tap
  bool fixBeforeTurn = false;  // fixed in the routine phase, before that frame's rim update
};

// The dots fixed on one rim, as positions in the rim's own frame.
struct RimDots {
  std::vector<engine::Vec2> local;
};

struct BoardState {
  RimDots top;
  RimDots bottom;
  int topLeft = 0;  // dots still queued
  int bottomLeft = 0;
};

// Where the dots of one shot come to rest, in their rims' frames.
struct PlacedDots {
  bool top = false;
  bool bottom = false;
  engine::Vec2 topLocal;
  engine::Vec2 bottomLocal;
};

struct SimResult {
  bool cleared = false;
  int failedTap = -1;  // index of the tap whose shot touched a dot (-1: the starting dots touch, or none)
  bool startTouches = false;
  int shots = 0;        // shots fired
  int clearFrame = -1;  // frame whose routine phase clears the level
};

class LevelModel {
 public:
  LevelModel(const BoardGeometry& geometry, const Level& level);

  const BoardGeometry& geometry() const { return geometry_; }
  const Level& level() const { return level_; }
  // Shots needed to empty both queues.
  int shotsNeeded() const;
  // The earliest frame for the first tap that the model follows: before it the queue slides of the build are
  // still pulling the front dots back to their slots, and the flight would differ.
  int firstTapFrame() const { return firstTapFrame_; }
  // Frames from a tap to the earliest tap of the next shot that the model follows. Between fixOffset + 1 and
  // this the tap is seen but the queue slide of the last launch still holds the new dot.
  int tapSpacing() const { return tapSpacing_; }
  // The earliest frame after a tap at which the game sees the next tap at all (canShoot is true again).
  int rearmOffset(bool bottom) const;
  bool dotsArrive() const { return byBottom_.arrives && byTop_.arrives; }

  BoardState Start() const;
  // The rims' starting dots do not touch one another.
  bool StartIsClear() const;

  // Whether the shot tapped at `frame` (TOP and/or BOTTOM dot) touches none of the dots in `top` and
  // `bottom` during its flight, its fixing and the physics step after it. When clear and `placed` is given,
  // it receives where the new dots rest.
  bool ShotIsClear(int frame, bool top, bool bottom, const RimDots& onTop, const RimDots& onBottom,
                   PlacedDots* placed = nullptr);
  // Where the dots of a shot tapped at `frame` come to rest.
  PlacedDots Place(int frame, bool top, bool bottom);

  // Plays `taps` (frames, ascending) from the start, as the game would: a tap before the previous shot is
  // fixed is ignored; a tap the model cannot follow (see firstTapFrame and tapSpacing) counts as a failure.
  SimResult Simulate(const std::vector<int>& taps);

  RimMotion& topRim() { return topRim_; }
  RimMotion& bottomRim() { return bottomRim_; }

 private:
  const ShotTimeline& TimelineFor(bool bottom) const { return bottom ? byBottom_ : byTop_; }
  engine::Vec2 World(bool topRim, engine::Vec2 local, const RimPose& pose) const;
  engine::Vec2 Local(bool topRim, engine::Vec2 world, const RimPose& pose) const;

  BoardGeometry geometry_;
  Level level_;
  RimMotion topRim_;
  RimMotion bottomRim_;
  ShotTimeline byBottom_;  // the BOTTOM dot is the reference whenever it flies
  ShotTimeline byTop_;
  int firstTapFrame_ = 0;
  int tapSpacing_ = 0;
  bool crossRims_ = false;  // dots of one circle can reach the other circle's dots
};

// The flight of both dots with the given reference dot.
ShotTimeline ComputeShotTimeline(const BoardGeometry& geometry, bool bottomIsReference);

}  // namespace Vessik::Duovex
