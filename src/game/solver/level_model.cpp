#include "game/solver/level_model.hpp"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

namespace Vessik::Duovex {

namespace {

// A trigger overlaps when the physics engine's distance test finds the shapes closer than a tiny tolerance.
constexpr float kTriggerTolerance = 10.0f * FLT_EPSILON;
// Steps whose flying dot is further than this beyond contact range from a rim are not checked against it.
constexpr float kReachMargin = 1e-3f;
constexpr int kMaxFlightFrames = 100000;
// The index of a rim's dots keeps these margins: world units beyond a dot's reach and an angle beyond the
// arc that holds the dots within it, far more than any rounding of turning a point into the rim's frame.
constexpr float kIndexSlack = 1e-2f;
constexpr float kArcMargin = 1.0f * engine::kDegToRad;
// Directions are left to the full test for points this close to the rim's centre, and arcs for rims too
// small for the dots' reach.
constexpr float kIndexedNearest = 0.5f;
constexpr float kWidestArc = 75.0f * engine::kDegToRad;
// A direction known ahead (a flight step's, an attach point's) is trusted this far beyond the nearest
// distance, and for turns up to this many degrees: the float angle of a larger turn drifts from the
// rotation its sine and cosine make by more than a small part of the arc's margin.
constexpr float kKnownNearest = 1.01f * kIndexedNearest;
constexpr float kTrustedTurn = 1e5f;
constexpr float kSectorsPerDegree = RimDots::kSectors / 360.0f;
constexpr std::size_t kFirstStands = 2048;

float Distance(engine::Vec2 a, engine::Vec2 b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

bool TriggerTouches(engine::Vec2 a, engine::Vec2 b, float radius) {
  const float reach = radius + radius;
  const float d = Distance(a, b);
  return d <= reach || d - reach < kTriggerTolerance;
}

bool SolidTouches(engine::Vec2 a, engine::Vec2 b, float radius) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float reach = radius + radius;
  return !(dx * dx + dy * dy > reach * reach);
}

// The squared distance from `p` to a dot at `local` in the frame of a rim centred on (0, centreY) and turned
// by `pose`, computed as World and the touch tests compute it.
template <bool kTurned>
float SquaredDistance(engine::Vec2 p, float centreY, engine::Vec2 local, float cos, float sin) {
  const float rx = kTurned ? local.x * cos - local.y * sin : local.x;
  const float ry = kTurned ? local.x * sin + local.y * cos : local.y;
  const float dx = (0.0f + rx) - p.x;
  const float dy = (centreY + ry) - p.y;
  return dx * dx + dy * dy;
}

// Four floats in vector lanes (GCC's and Clang's vector extension): each lane computes exactly what the
// scalar code computes.
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int __attribute__((vector_size(16)));

// A trigger test takes the square root only for a dot this close to a point; any other dot is too far away
// by any rounding.
float TouchBound(float radius) {
  const float reach = radius + radius;
  return reach * 1.001f + 1e-3f;
}

// A dot at `p` tested against the dots of a rim centred on (0, centreY) and turned by `pose`: solid (as
// SolidTouches) or as a trigger (as TriggerTouches); `near` is the squared distance beyond which it cannot
// touch.
struct Probe {
  engine::Vec2 p;
  float centreY;
  const RimPose& pose;
  float reach;
  float near;
  bool solid;
};

template <bool kTurned>
[[gnu::always_inline]] inline bool Touches(const Probe& probe, engine::Vec2 dot) {
  const float q = SquaredDistance<kTurned>(probe.p, probe.centreY, dot, probe.pose.cos, probe.pose.sin);
  if (q > probe.near) return false;
  if (probe.solid) return true;
  const float dist = std::sqrt(q);
  return dist <= probe.reach || dist - probe.reach < kTriggerTolerance;
}

// The sectors that hold every direction within `arc` sectors of `at` (at least 0, at most a full turn and
// less than a full turn's width from it), as a mask of RimDots::Sectors.
std::uint64_t SectorsAround(float at, float arc) {
  constexpr int kTurn = RimDots::kSectors;
  // Whole sectors from a turn below, where truncation rounds down.
  const int first = static_cast<int>(at - arc + kTurn);
  const int last = static_cast<int>(at + arc + kTurn);
  const int span = last - first + 1;
  if (span >= kTurn) return ~std::uint64_t{0};
  return std::rotl((std::uint64_t{1} << span) - 1, first % kTurn);
}

// The direction in a rim's frame of a point whose direction in the world is `worldAt`, on a rim turned by
// `turn` (both in sectors, negative when unknown).
float OnRim(float worldAt, float turn) {
  if (worldAt < 0.0f || turn < 0.0f) return -1.0f;
  const float at = worldAt - turn;
  return at < 0.0f ? at + RimDots::kSectors : at;
}

// A rim's turn in sectors, from 0 up to a full turn (negative when too large to trust).
float TurnInSectors(const RimPose& pose) {
  if (pose.degrees == 0.0f) return 0.0f;
  if (!(std::fabs(pose.degrees) < kTrustedTurn)) return -1.0f;
  const float turn = pose.degrees * kSectorsPerDegree;
  if (turn >= 0.0f && turn < RimDots::kSectors) return turn;
  const float wrapped = turn - RimDots::kSectors * std::floor(turn / RimDots::kSectors);
  return wrapped >= 0.0f && wrapped < RimDots::kSectors ? wrapped : 0.0f;
}

// The direction of `p` in the frame of a rim centred on (0, centreY) and turned by `pose`, in sectors;
// negative for a point too close to the centre for its direction to tell much.
template <bool kTurned>
float PointDirection(engine::Vec2 p, float centreY, const RimPose& pose) {
  const float ox = p.x - 0.0f;
  const float oy = p.y - centreY;
  const float qx = kTurned ? ox * pose.backCos - oy * pose.backSin : ox;
  const float qy = kTurned ? ox * pose.backSin + oy * pose.backCos : oy;
  if (qx * qx + qy * qy < kIndexedNearest * kIndexedNearest) return -1.0f;
  return DirectionInSectors(qx, qy);
}

// Whether the probe touches any of a rim's dots, measuring every dot, four at a time.
template <bool kTurned>
[[gnu::noinline]] bool TouchesAnyDot(const Probe& probe, const RimDots& rim, std::size_t& hint) {
  const engine::Vec2* d = rim.local.data();
  const std::size_t n = rim.local.size();
  if (hint < n && Touches<kTurned>(probe, d[hint])) return true;
  const auto touches = [&](std::size_t i) {
    if (!Touches<kTurned>(probe, d[i])) return false;
    hint = i;
    return true;
  };
  const float cos = probe.pose.cos;
  const float sin = probe.pose.sin;
  const engine::Vec2 p = probe.p;
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const Lanes x = {d[i].x, d[i + 1].x, d[i + 2].x, d[i + 3].x};
    const Lanes y = {d[i].y, d[i + 1].y, d[i + 2].y, d[i + 3].y};
    Lanes rx = x;
    Lanes ry = y;
    if constexpr (kTurned) {
      rx = x * cos - y * sin;
      ry = x * sin + y * cos;
    }
    const Lanes dx = (0.0f + rx) - p.x;
    const Lanes dy = (probe.centreY + ry) - p.y;
    const LaneMask far = (dx * dx + dy * dy) > probe.near;
    if ((far[0] & far[1] & far[2] & far[3]) != 0) continue;
    for (std::size_t j = i; j < i + 4; ++j) {
      if (touches(j)) return true;
    }
  }
  for (; i < n; ++i) {
    if (touches(i)) return true;
  }
  return false;
}

// Whether a dot at `p` touches any of a rim's dots. This is the solver's innermost loop: with the rim's
// index it measures only the dots in the sectors around p's direction in the rim's frame (`at`, in sectors,
// when the caller knows it; negative to work it out from p); without, every dot.
template <bool kTurned>
bool AnyTouchOf(engine::Vec2 p, float centreY, const RimDots& rim, const RimPose& pose, float radius,
                bool solid, std::size_t& hint, float at) {
  const float reach = radius + radius;
  const float bound = TouchBound(radius);
  const Probe probe{p, centreY, pose, reach, solid ? reach * reach : bound * bound, solid};
  const RimDots::Sectors& index = rim.sectors;
  const std::size_t n = rim.local.size();
  if (index.usable && index.indexed == n && index.bound >= bound + kIndexSlack) {
    if (at < 0.0f) at = PointDirection<kTurned>(p, centreY, pose);
    if (at >= 0.0f) {
      const std::uint64_t around = index.occupied & SectorsAround(at, index.arc);
      if (around == 0) return false;
      // The search asks about frame after frame against the same dots, and the dot that stopped one frame
      // mostly stops the next: it goes first, when it is in reach at all.
      if (hint < n && ((around >> index.sectorOf[hint]) & 1) != 0 &&
          Touches<kTurned>(probe, rim.local[hint])) {
        return true;
      }
      for (std::uint64_t left = around; left != 0; left &= left - 1) {
        for (const RimDots::Entry& e : index.dots[static_cast<std::size_t>(std::countr_zero(left))]) {
          if (Touches<kTurned>(probe, e.dot)) {
            hint = e.index;
            return true;
          }
        }
      }
      return false;
    }
  }
  return TouchesAnyDot<kTurned>(probe, rim, hint);
}

// Frames a queue slide of `seconds` runs: its last update is this many frames after its first.
int SlideFrames(float seconds, float frameSeconds) {
  double elapsed = 0.0;
  int frames = 0;
  while (elapsed < seconds && frames < kMaxFlightFrames) {
    elapsed += frameSeconds;
    ++frames;
  }
  return std::max(frames, 1);
}

}  // namespace

float DirectionInSectors(float x, float y) {
  float at = std::atan2(y, x) * (RimDots::kSectors / (2.0f * static_cast<float>(M_PI)));
  if (at < 0.0f) at += RimDots::kSectors;
  // A tiny negative angle rounds up to the full turn.
  return at < RimDots::kSectors ? at : 0.0f;
}

void RimDots::Index(float colliderRadius) {
  sectors = {};
  sectors.dots.resize(kSectors);
  sectors.bound = TouchBound(colliderRadius) + kIndexSlack;
  sectors.radius = std::numeric_limits<float>::infinity();
  sectors.usable = true;
  for (std::size_t i = 0; i < local.size(); ++i) IndexDot(i);
}

void RimDots::IndexDot(std::size_t i) {
  const engine::Vec2 dot = local[i];
  const float distance = std::sqrt(dot.x * dot.x + dot.y * dot.y);
  if (distance < sectors.radius) {
    // Kept a little short of the nearest dot, so that the arc is worked out again only now and then.
    sectors.radius = 0.99f * distance;
    const float ratio = sectors.bound / sectors.radius;
    sectors.usable = sectors.usable && ratio < std::sin(kWidestArc);
    const float arc = sectors.usable ? std::asin(ratio) + kArcMargin : 0.0f;
    sectors.arc = arc * (kSectors / (2.0f * static_cast<float>(M_PI)));
  }
  const int sector = std::min(static_cast<int>(DirectionInSectors(dot.x, dot.y)), kSectors - 1);
  sectors.dots[static_cast<std::size_t>(sector)].push_back({dot, static_cast<std::uint32_t>(i)});
  sectors.sectorOf.push_back(static_cast<std::uint8_t>(sector));
  sectors.occupied |= std::uint64_t{1} << sector;
  sectors.indexed = i + 1;
}

void RimDots::Add(engine::Vec2 dot) {
  local.push_back(dot);
  if (!sectors.dots.empty() && sectors.indexed + 1 == local.size()) IndexDot(local.size() - 1);
}

void RimDots::Truncate(std::size_t count) {
  while (sectors.indexed > count) {
    --sectors.indexed;
    std::vector<Entry>& dots = sectors.dots[sectors.sectorOf.back()];
    dots.pop_back();
    if (dots.empty()) sectors.occupied &= ~(std::uint64_t{1} << sectors.sectorOf.back());
    sectors.sectorOf.pop_back();
  }
  if (count < local.size()) local.resize(count);
}

ShotTimeline ComputeShotTimeline(const BoardGeometry& g, bool bottomIsReference, int pulledThrough) {
  ShotTimeline t;
  const engine::Vec3 slotTop{0.0f, g.slotTop, 0.0f};
  const engine::Vec3 slotBottom{-0.0f, g.slotBottom, -0.0f};
  const engine::Vec3 targetTop{0.0f, g.attachTop, 0.0f};
  const engine::Vec3 targetBottom{0.0f, g.attachBottom, 0.0f};
  engine::Vec3 top = slotTop;
  engine::Vec3 bottom = slotBottom;
  const float step = g.speed * g.frameSeconds;
  if (!(step > 0.0f)) return t;
  const auto record = [&](int offset) { t.flight.push_back({offset, top.xy(), bottom.xy()}); };
  const auto move = [&] {
    top = engine::MoveTowards(top, targetTop, step);
    bottom = engine::MoveTowards(bottom, targetBottom, step);
    return bottomIsReference ? bottom == targetBottom : top == targetTop;
  };
  // A slide still running on a fixed dot would drag it off its rim: the model does not follow that.
  const auto fixAt = [&](int offset, bool beforeTurn) {
    t.arrives = pulledThrough < offset || (pulledThrough == offset && !beforeTurn);
    t.fixOffset = offset;
    t.fixBeforeTurn = beforeTurn;
    return t;
  };
  record(0);  // the tap's own step: triggers on slot 0
  record(1);
  // Launch frame: the routine phase moves once, the end of the frame once more.
  if (move()) return fixAt(1, true);
  for (int offset = 1; offset < kMaxFlightFrames; ++offset) {
    if (offset > 1) record(offset);
    if (offset <= pulledThrough) {  // the slide's update, between the routine phase and the end of the frame
      top = slotTop;
      bottom = slotBottom;
    }
    if (move()) return fixAt(offset, false);
  }
  return t;
}

LevelModel::LevelModel(const BoardGeometry& geometry, const Level& level)
    : geometry_(geometry),
      level_(level),
      topRim_(level.rotateDelay * level.ratioRotationSpeedTOP, level.rotateEaseType, level.rotateLoopType,
              geometry.directionTop, geometry.frameSeconds),
      bottomRim_(level.rotateDelay * level.ratioRotationSpeedBOTTOM, level.rotateEaseType,
                 level.rotateLoopType, geometry.directionBottom, geometry.frameSeconds) {
  const float reach = geometry.colliderRadius + geometry.colliderRadius + kReachMargin;
  const float rimTop = geometry.centerTop - geometry.attachTop;
  const float rimBottom = geometry.attachBottom - geometry.centerBottom;
  // The gap between the rims, and between each flight path and the other rim, decides whether dots of the two
  // circles can ever meet. On the usual board they are far apart and the cross checks are skipped.
  const float between = (geometry.centerTop - rimTop) - (geometry.centerBottom + rimBottom);
  const float topPathToBottomRim = geometry.slotTop - (geometry.centerBottom + rimBottom);
  const float bottomPathToTopRim = (geometry.centerTop - rimTop) - geometry.slotBottom;
  crossRims_ = between < reach || topPathToBottomRim < reach || bottomPathToTopRim < reach ||
               geometry.slotTop - geometry.slotBottom < reach;
  slideFrames_ = SlideFrames(geometry.speed / 500.0f, geometry.frameSeconds);
  const auto knownDirection = [](float x, float y) {
    return x * x + y * y >= kKnownNearest * kKnownNearest ? DirectionInSectors(x, y) : -1.0f;
  };
  attachAt_[0] = knownDirection(0.0f, geometry.attachTop - geometry.centerTop);
  attachAt_[1] = knownDirection(0.0f, geometry.attachBottom - geometry.centerBottom);
}

void LevelModel::GrowStands(std::size_t count) {
  for (int rim = 0; rim < 2; ++rim) {
    const bool topRim = rim == 0;
    RimMotion& motion = topRim ? topRim_ : bottomRim_;
    const engine::Vec2 attach{0.0f, topRim ? geometry_.attachTop : geometry_.attachBottom};
    std::vector<RimStand>& stands = stands_[rim];
    // Grown geometrically: frames are mostly asked for one after another, and a search asks for some
    // thousands.
    if (stands.capacity() < count) stands.reserve(std::max({count, stands.capacity() * 2, kFirstStands}));
    while (stands.size() < count) {
      RimStand stand;
      stand.pose = motion.At(static_cast<int>(stands.size()) - 1);
      stand.local = Local(topRim, attach, stand.pose);
      stand.turn = TurnInSectors(stand.pose);
      stands.push_back(stand);
    }
  }
}

int LevelModel::PulledThrough(int frame, int previousTap) const {
  // The front dot's last slide began with the build (first update in frame 0) or with the launch of the shot
  // before (first update in the frame after its tap).
  const int lastSlideUpdate = previousTap < 0 ? slideFrames_ - 1 : previousTap + slideFrames_;
  return std::max(lastSlideUpdate - frame, 0);
}

const ShotTimeline& LevelModel::FindTimeline(int pulled, bool bottom) {
  for (const auto& [key, timeline] : timelines_) {
    if (key.first == bottom && key.second == pulled) return timeline;
  }
  timelines_.push_back({{bottom, pulled}, ComputeShotTimeline(geometry_, bottom, pulled)});
  ShotTimeline& t = timelines_.back().second;
  const float reach = geometry_.colliderRadius + geometry_.colliderRadius + kReachMargin;
  const float rimTop = geometry_.centerTop - geometry_.attachTop;
  const float rimBottom = geometry_.attachBottom - geometry_.centerBottom;
  const auto knownDirection = [](engine::Vec2 v) {
    return v.x * v.x + v.y * v.y >= kKnownNearest * kKnownNearest ? DirectionInSectors(v.x, v.y) : -1.0f;
  };
  for (std::size_t i = 0; i < t.flight.size(); ++i) {
    FlightStep& s = t.flight[i];
    s.topNearRim = std::fabs(Distance(s.top, {0.0f, geometry_.centerTop}) - rimTop) < reach;
    s.bottomNearRim = std::fabs(Distance(s.bottom, {0.0f, geometry_.centerBottom}) - rimBottom) < reach;
    s.topAt = knownDirection({s.top.x, s.top.y - geometry_.centerTop});
    s.bottomAt = knownDirection({s.bottom.x, s.bottom.y - geometry_.centerBottom});
    if (s.topNearRim) t.nearTop.push_back(i);
    if (s.bottomNearRim) t.nearBottom.push_back(i);
  }
  return t;
}

bool LevelModel::dotsArrive() {
  return TimelineFor(1 << 20, 0, true).arrives && TimelineFor(1 << 20, 0, false).arrives;
}

int LevelModel::RearmFrame(int frame, int previousTap, bool bottom) {
  return frame + TimelineFor(frame, previousTap, bottom).fixOffset + 1;
}

int LevelModel::shotsNeeded() const { return std::max(level_.DotsToTopList, level_.DotsToBtmList); }

ModelBoard LevelModel::Start() const {
  ModelBoard s;
  s.topLeft = level_.DotsToTopList;
  s.bottomLeft = level_.DotsToBtmList;
  // Each starting dot is placed at the attach point while the whole circle is turned by a, then handed to
  // the rim and placed again at its own world position; the circle turns back to 0 when play starts.
  const auto fill = [&](bool topRim, int count, float attachY, RimDots& rim) {
    for (int i = 0; i < count; ++i) {
      const float a = static_cast<float>(i) * 360.0f / static_cast<float>(count);
      const RimPose turned = PoseOf(a);
      const engine::Vec2 first = Local(topRim, {0.0f, attachY}, turned);
      const engine::Vec2 placed = World(topRim, first, turned);
      rim.local.push_back(Local(topRim, placed, turned));
    }
  };
  fill(true, level_.DotsOnTop, geometry_.attachTop, s.top);
  fill(false, level_.DotsOnBtm, geometry_.attachBottom, s.bottom);
  return s;
}

bool LevelModel::StartIsClear() const {
  const ModelBoard s = Start();
  const RimPose rest;
  std::vector<engine::Vec2> all;
  for (engine::Vec2 p : s.top.local) all.push_back(World(true, p, rest));
  const std::size_t tops = all.size();
  for (engine::Vec2 p : s.bottom.local) all.push_back(World(false, p, rest));
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      if (!crossRims_ && (i < tops) != (j < tops)) continue;
      if (SolidTouches(all[i], all[j], geometry_.colliderRadius)) return false;
    }
  }
  return true;
}

PlacedDots LevelModel::Place(int frame, int previousTap, bool top, bool bottom) {
  const ShotTimeline& t = TimelineFor(frame, previousTap, bottom);
  const int poseFrame = frame + t.fixOffset - (t.fixBeforeTurn ? 1 : 0);
  PlacedDots p;
  p.top = top;
  p.bottom = bottom;
  RecordStands(poseFrame);
  if (top) p.topLocal = Stand(0, poseFrame).local;
  if (bottom) p.bottomLocal = Stand(1, poseFrame).local;
  return p;
}

bool LevelModel::ShotIsClear(int frame, int previousTap, bool top, bool bottom, const RimDots& onTop,
                             const RimDots& onBottom, PlacedDots* placed) {
  const ShotTimeline& t = TimelineFor(frame, previousTap, bottom);
  if (!t.arrives || (!top && !bottom)) return false;
  const float r = geometry_.colliderRadius;
  // Each list of dots and kind of test keeps its own dot to try first. `at` is the tested point's
  // direction in the rim's frame when it is known (negative when not).
  const auto anyTouch = [&](engine::Vec2 p, bool topRim, const RimDots& rim, const RimPose& pose, bool solid,
                            float at) {
    const float centreY = topRim ? geometry_.centerTop : geometry_.centerBottom;
    std::size_t& hint = touchHint_[&rim == &onTop ? 0 : 1][solid ? 0 : 1];
    return pose.degrees == 0.0f ? AnyTouchOf<false>(p, centreY, rim, pose, r, solid, hint, at)
                                : AnyTouchOf<true>(p, centreY, rim, pose, r, solid, hint, at);
  };
  // The rims as the fixing leaves them: the solid step after it sees them so. Every frame the shot asks
  // about comes no later.
  const int fixFrame = frame + t.fixOffset;
  const int poseFrame = fixFrame - (t.fixBeforeTurn ? 1 : 0);
  RecordStands(fixFrame);

  // Whether a test fails decides the answer, not the order of the tests: the ones that reject most frames
  // go first. These are the fixing and the solid step after it; a fixed dot stands still in its rim's
  // frame, so its direction there is where it was fixed.
  PlacedDots dots;
  dots.top = top;
  dots.bottom = bottom;
  engine::Vec2 topWorld;
  engine::Vec2 bottomWorld;
  const RimStand& topAfter = Stand(0, fixFrame);
  const RimStand& bottomAfter = Stand(1, fixFrame);
  if (top) {
    const RimStand& fixed = Stand(0, poseFrame);
    dots.topLocal = fixed.local;
    topWorld = World(true, fixed.local, topAfter.pose);
    if (anyTouch(topWorld, true, onTop, topAfter.pose, true, OnRim(attachAt_[0], fixed.turn))) return false;
  }
  if (bottom) {
    const RimStand& fixed = Stand(1, poseFrame);
    dots.bottomLocal = fixed.local;
    bottomWorld = World(false, fixed.local, bottomAfter.pose);
    if (anyTouch(bottomWorld, false, onBottom, bottomAfter.pose, true, OnRim(attachAt_[1], fixed.turn)))
      return false;
  }

  if (!crossRims_) {
    // The flight meets a rim's dots only in the steps near that rim.
    if (top) {
      for (std::size_t i : t.nearTop) {
        const FlightStep& s = t.flight[i];
        const RimStand& rim = Stand(0, frame + s.offset - 1);
        if (anyTouch(s.top, true, onTop, rim.pose, false, OnRim(s.topAt, rim.turn))) return false;
      }
    }
    if (bottom) {
      for (std::size_t i : t.nearBottom) {
        const FlightStep& s = t.flight[i];
        const RimStand& rim = Stand(1, frame + s.offset - 1);
        if (anyTouch(s.bottom, false, onBottom, rim.pose, false, OnRim(s.bottomAt, rim.turn))) return false;
      }
    }
  } else {
    if (top && anyTouch(topWorld, false, onBottom, bottomAfter.pose, true, -1.0f)) return false;
    if (bottom && anyTouch(bottomWorld, true, onTop, topAfter.pose, true, -1.0f)) return false;
    if (top && bottom && SolidTouches(topWorld, bottomWorld, r)) return false;
    for (const FlightStep& s : t.flight) {
      const int physicsFrame = frame + s.offset;
      const RimStand& tr = Stand(0, physicsFrame - 1);
      const RimStand& br = Stand(1, physicsFrame - 1);
      if (top && s.topNearRim && anyTouch(s.top, true, onTop, tr.pose, false, OnRim(s.topAt, tr.turn)))
        return false;
      if (bottom && s.bottomNearRim &&
          anyTouch(s.bottom, false, onBottom, br.pose, false, OnRim(s.bottomAt, br.turn)))
        return false;
      if (top && anyTouch(s.top, false, onBottom, br.pose, false, -1.0f)) return false;
      if (bottom && anyTouch(s.bottom, true, onTop, tr.pose, false, -1.0f)) return false;
      if (top && bottom && TriggerTouches(s.top, s.bottom, r)) return false;
    }
  }
  if (placed != nullptr) *placed = dots;
  return true;
}

SimResult LevelModel::Simulate(const std::vector<int>& taps) {
  SimResult result;
  if (!StartIsClear()) {
    result.startTouches = true;
    return result;
  }
  ModelBoard s = Start();
  int armedFrom = 0;  // canShoot is true from this frame on
  int previousTap = -1;
  for (std::size_t i = 0; i < taps.size(); ++i) {
    const int frame = taps[i];
    if (s.topLeft == 0 && s.bottomLeft == 0) break;
    // The board ignores a tap before play, before the last shot is fixed, and a second press in one frame.
    if (frame < armedFrom) continue;
    const bool top = s.topLeft > 0;
    const bool bottom = s.bottomLeft > 0;
    PlacedDots placed;
    if (!ShotIsClear(frame, previousTap, top, bottom, s.top, s.bottom, &placed)) {
      result.failedTap = static_cast<int>(i);
      return result;
    }
    if (top) {
      s.top.local.push_back(placed.topLocal);
      --s.topLeft;
    }
    if (bottom) {
      s.bottom.local.push_back(placed.bottomLocal);
      --s.bottomLeft;
    }
    ++result.shots;
    armedFrom = RearmFrame(frame, previousTap, bottom);
    previousTap = frame;
    if (s.topLeft == 0 && s.bottomLeft == 0) result.clearFrame = armedFrom;
  }
  result.cleared = s.topLeft == 0 && s.bottomLeft == 0 && result.shots > 0;
  return result;
}

}  // namespace Vessik::Duovex
