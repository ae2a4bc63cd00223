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
//
// A queue dot that flies while its queue slide still runs is put back on slot 0 by every update of that
// slide, so it only starts to get ahead after the slide's last update. The slides of the build end in frame
// 4 (with the default speed), which delays the flight of a first tap before frame 4; later slides end
// before the next shot can start on the default board.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/math.hpp"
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
  // The dots' directions from their own circles' centres, in sectors (see RimDots); negative for a dot too
  // close to the centre for its direction to tell much.
  float topAt = -1.0f;
  float bottomAt = -1.0f;
};

struct ShotTimeline {
  bool arrives = false;  // false when the reference dot never reaches its target (no speed), or when a
                         // slide would still move it once fixed
  std::vector<FlightStep>
      flight;                  // physics steps from the tap to the fixing frame, while the dots are triggers
  int fixOffset = 0;           // the fixing frame X, after the tap
  bool fixBeforeTurn = false;  // fixed in the routine phase, before that frame's rim update
  // The steps of `flight` in which each dot is near its own rim (filled in by the model).
  std::vector<std::size_t> nearTop;
  std::vector<std::size_t> nearBottom;
};

// The dots fixed on one rim, as positions in the rim's own frame.
struct RimDots {
  std::vector<engine::Vec2> local;

  // Sorts the dots (these and those added later by Add) by their direction from the rim's centre, for dots
  // of `colliderRadius`: a touch test then measures only the dots within reach of the tested point's
  // direction, and gives the answer measuring every dot gives. The index is used only while it holds every
  // dot of `local`.
  void Index(float colliderRadius);
  void Add(engine::Vec2 dot);
  // Keeps the first `count` dots.
  void Truncate(std::size_t count);

  // The index, by direction: a dot's direction is in one of kSectors equal sectors of the full turn,
  // counted anticlockwise from +x.
  static constexpr int kSectors = 64;
  struct Entry {
    engine::Vec2 dot;
    std::uint32_t index;  // into `local`
  };
  struct Sectors {
    std::vector<std::vector<Entry>> dots;  // the dots of each sector, in the order of `local`
    std::vector<std::uint8_t> sectorOf;    // the sector of each indexed dot
    std::uint64_t occupied = 0;            // a bit for each sector that holds a dot
    std::size_t indexed = 0;               // dots of `local` in the index
    float bound = 0.0f;                    // a point further than this from a dot cannot touch it
    float radius = 0.0f;                   // at most the distance of every indexed dot from the centre
    float arc = 0.0f;     // in sectors, either side of a direction: holds every dot within `bound` of a
                          // point in that direction
    bool usable = false;  // the rim is wide enough for the arcs to mean something
  };
  Sectors sectors;

 private:
  void IndexDot(std::size_t i);
};

// The direction of (x, y) from the origin, in sectors of RimDots::kSectors, from 0 (along +x) up to the
// full turn.
float DirectionInSectors(float x, float y);

struct ModelBoard {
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
  // Frames of one queue slide: its last update comes this many frames after its first, minus one.
  int slideFrames() const { return slideFrames_; }
  // The frame from which the game takes the next tap after a shot tapped at `frame` (canShoot again).
  // `previousTap` is the tap of the shot before (-1 for the first shot).
  int RearmFrame(int frame, int previousTap, bool bottom);
  bool dotsArrive();
  // Dots of one circle can come close to the other circle's dots (not on the usual board).
  bool crossRims() const { return crossRims_; }
  // The last frame after a tap at `frame` in which a queue slide still puts the shot dot back on its slot
  // (0 for none).
  int PulledThrough(int frame, int previousTap) const;

  ModelBoard Start() const;
  // The rims' starting dots do not touch one another.
  bool StartIsClear() const;

  // Whether the shot tapped at `frame` (TOP and/or BOTTOM dot; the shot before it tapped at `previousTap`,
  // -1 for none) touches none of the dots in `onTop` and `onBottom` during its flight, its fixing and the
  // physics step after it. When clear and `placed` is given, it receives where the new dots rest.
  bool ShotIsClear(int frame, int previousTap, bool top, bool bottom, const RimDots& onTop,
                   const RimDots& onBottom, PlacedDots* placed = nullptr);
  // Where the dots of such a shot come to rest.
  PlacedDots Place(int frame, int previousTap, bool top, bool bottom);

  // Plays `taps` (frames, ascending) from the start, as the game would; a tap before the previous shot is
  // fixed is ignored.
  SimResult Simulate(const std::vector<int>& taps);

  RimMotion& topRim() { return topRim_; }
  RimMotion& bottomRim() { return bottomRim_; }

 private:
  // The flight of a shot tapped at `frame` after a shot tapped at `previousTap`. The search asks for the
  // same flight many times in a row, so the last one is kept at hand.
  const ShotTimeline& TimelineFor(int frame, int previousTap, bool bottom) {
    const int pulled = PulledThrough(frame, previousTap);
    if (lastTimeline_ != nullptr && lastBottom_ == bottom && lastPulled_ == pulled) return *lastTimeline_;
    lastTimeline_ = &FindTimeline(pulled, bottom);
    lastBottom_ = bottom;
    lastPulled_ = pulled;
    return *lastTimeline_;
  }
  // The flight with the given reference dot and slide, computed the first time it is asked for.
  const ShotTimeline& FindTimeline(int pulled, bool bottom);
  // A point of a rim's frame in the world, and back, as the node transform turns them (here, where the
  // search's innermost steps can have them inline).
  engine::Vec2 World(bool topRim, engine::Vec2 local, const RimPose& pose) const {
    const float centreY = topRim ? geometry_.centerTop : geometry_.centerBottom;
    if (pose.degrees == 0.0f) return {0.0f + local.x, centreY + local.y};
    return {0.0f + (local.x * pose.cos - local.y * pose.sin),
            centreY + (local.x * pose.sin + local.y * pose.cos)};
  }
  engine::Vec2 Local(bool topRim, engine::Vec2 world, const RimPose& pose) const {
    const engine::Vec2 offset{world.x - 0.0f,
                              world.y - (topRim ? geometry_.centerTop : geometry_.centerBottom)};
    if (pose.degrees == 0.0f) return offset;
    return {offset.x * pose.backCos - offset.y * pose.backSin,
            offset.x * pose.backSin + offset.y * pose.backCos};
  }

  // A rim as it stands after one frame, as every shot that a search tries asks for it (mostly for frames
  // asked for before): its pose, its turn, and where a dot fixed at its attach point then rests.
  struct RimStand {
    RimPose pose;
    engine::Vec2 local;  // the fixed dot in the rim's frame
    float turn = 0.0f;   // the rim's turn in sectors, from 0 up to the full turn; negative when too large
                         // for its float angle to stay close to the rotation it gives
  };
  // Both rims' stands, recorded through frame `frame`; then Stand gives any of them.
  void RecordStands(int frame) {
    const auto needed = static_cast<std::size_t>(std::max(frame, -1)) + 2;
    if (stands_[0].size() < needed || stands_[1].size() < needed) GrowStands(needed);
  }
  void GrowStands(std::size_t count);
  // The stand after frame `frame` (any frame before play gives the rest), once recorded.
  const RimStand& Stand(int rim, int frame) const {
    return stands_[rim][static_cast<std::size_t>(std::max(frame, -1) + 1)];
  }

  BoardGeometry geometry_;
  Level level_;
  RimMotion topRim_;
  RimMotion bottomRim_;
  // Flights by reference dot and by the last frame (after the tap) in which a slide puts the dot back.
  std::deque<std::pair<std::pair<bool, int>, ShotTimeline>> timelines_;  // a deque keeps references valid
  const ShotTimeline* lastTimeline_ = nullptr;  // the flight TimelineFor gave last, and its key
  bool lastBottom_ = false;
  int lastPulled_ = 0;
  int slideFrames_ = 1;
  bool crossRims_ = false;              // dots of one circle can reach the other circle's dots
  std::vector<RimStand> stands_[2];     // by rim (TOP, BOTTOM) and frame + 1 (the rest first)
  float attachAt_[2] = {-1.0f, -1.0f};  // the attach points' directions from their centres, in sectors
  // The dot that touched last, by list (TOP, BOTTOM) and test (solid, trigger): only ever tried first.
  std::size_t touchHint_[2][2] = {};
};

// The flight of both dots with the given reference dot; a queue slide puts them back on slot 0 in every
// update up to frame `pulledThrough` after the tap (none when below 1).
ShotTimeline ComputeShotTimeline(const BoardGeometry& geometry, bool bottomIsReference,
                                 int pulledThrough = 0);

}  // namespace Vessik::Duovex
