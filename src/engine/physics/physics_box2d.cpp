// PhysicsWorld on Box2D 2.4.
//
// Box2D makes contacts only when at least one body is dynamic, so every collider is a dynamic body with zero
// gravity whose transform is set by the caller.
//
// The world is always stepped with zero time. Box2D then still finds new pairs and updates every contact
// (which is where begins are reported) but skips its solver: no body is ever integrated, so nothing can move,
// and no body ever falls asleep (Box2D skips contacts between two sleeping bodies, and neither SetTransform
// nor CreateFixture wakes one). The solver would also cost far more than finding the contacts: it builds an
// island per awake body and reads the clock several times for each.
//
// Box2D keeps a contact's touching state when a fixture turns from sensor to solid, which would hide the new
// kind of contact. Changing the kind therefore replaces the fixture: its contacts end and, if the circles
// still overlap, begin again at the next step.
//
// The listener only records: bodies and fixtures are created and destroyed outside Step, when the world is
// unlocked.
//
// Frames. Every collider keeps its own body; a contact filter keeps Box2D from pairing two colliders of one
// frame, and a collider that joins or leaves a frame has its pairs filtered again. A frame that turns moves
// its colliders' bodies only at steps where something else is within the frame's reach: the circle about its
// origin that holds all its enabled colliders, whatever the turn. Outside those steps its bodies keep the
// positions of an earlier turn, which lie inside that same circle, so nothing out of reach can overlap them
// there any more than where they really are, and a contact finder that never pairs frame mates sees exactly
// what it would have seen. A frame whose origin moves places its colliders at once.

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/physics.hpp"

namespace engine {
namespace {

// Begins expected in one step before the buffer has to grow; the largest count seen so far is kept after
// that.
constexpr std::size_t kInitialEventCapacity = 64;

bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool IsValidRadius(float r) { return std::isfinite(r) && r >= 0.0f; }

class BeginRecorder final : public b2ContactListener {
 public:
  explicit BeginRecorder(std::vector<ContactEvent>& events) : events_(events) {}

  void BeginContact(b2Contact* contact) override {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    events_.push_back({a->GetUserData().pointer, b->GetUserData().pointer, a->IsSensor() || b->IsSensor()});
  }

  // Positions belong to the caller: a solid contact is reported but must never push the bodies apart. The
  // solver does not run at all (see above); this keeps that true should a step ever be given time. Box2D
  // enables every contact again before it calls this, so it is switched off on every step.
  void PreSolve(b2Contact* contact, const b2Manifold*) override { contact->SetEnabled(false); }

 private:
  std::vector<ContactEvent>& events_;
};

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

struct Slot {
  b2Body* body = nullptr;  // null while the slot is free
  b2Fixture* fixture = nullptr;
  std::uintptr_t userData = 0;
  std::uint32_t generation = 0;
  std::uint32_t nextFree = 0;
  std::uint32_t frame = kNone;  // the frame holding it, or none: free
  Vec2 offset{};                // where its frame holds it
  float radius = 0.0f;          // world units, for the frame's reach
};

struct Frame {
  Vec2 origin{};
  float radians = 0.0f;
  // Of `radians`, worked out at the first placement after a turn.
  bool turnReady = true;
  float cos = 1.0f;
  float sin = 0.0f;
  std::vector<std::uint32_t> members;  // slot indices
  float reach = 0.0f;                  // every enabled member lies within this distance of the origin
  bool anyEnabled = false;
  bool reachStale = false;
  bool placed = true;  // the enabled members' bodies stand where the frame holds them now
  bool moved = false;  // the origin moved since: they must be placed at the next step
  bool live = false;
  std::uint32_t generation = 0;
  std::uint32_t nextFree = 0;

  Vec2 Place(Vec2 offset) {
    if (radians == 0.0f) return origin + offset;
    if (!turnReady) {
      cos = std::cos(radians);
      sin = std::sin(radians);
      turnReady = true;
    }
    return {origin.x + (offset.x * cos - offset.y * sin), origin.y + (offset.x * sin + offset.y * cos)};
  }
};

// Frame mates never pair. Bodies carry their slot's index.
class MateFilter final : public b2ContactFilter {
 public:
  explicit MateFilter(const std::vector<Slot>& slots) : slots_(slots) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    const std::uint32_t fa = slots_[a->GetBody()->GetUserData().pointer].frame;
    return fa == kNone || fa != slots_[b->GetBody()->GetUserData().pointer].frame;
  }

 private:
  const std::vector<Slot>& slots_;
};

// Box2D keeps every moving shape's broad-phase box 0.1 of its units larger than the shape and re-inserts the
// shape in its tree when it leaves that box; a dot on a turning rim moves about 0.07 world units a step. The
// adapter hands Box2D the scene at a quarter scale, which makes that margin 0.4 world units: a turning dot is
// re-inserted every few steps instead of nearly every step, at the price of more candidate pairs among dots
// that stand still (a 60-collider board: 16.1 us a turning step at half scale, 15.0 us at a quarter, 23.6 us
// at an eighth; 1200 levels of headless autoplay take about a sixth less time at a quarter than at half). A
// power of two, so positions and radii scale exactly and every overlap test gives the same answer as at
// full size.
constexpr float kToBox2D = 1.0f / 4.0f;
constexpr float kFromBox2D = 4.0f;
b2Vec2 ToBox2D(Vec2 p) { return b2Vec2(p.x * kToBox2D, p.y * kToBox2D); }
Vec2 FromBox2D(const b2Vec2& p) { return {p.x * kFromBox2D, p.y * kFromBox2D}; }

}  // namespace

struct PhysicsWorld::Impl {
  Impl() : recorder(events), filter(slots), world(b2Vec2(0.0f, 0.0f)) {
    world.SetContactListener(&recorder);
    world.SetContactFilter(&filter);
    // Nothing moves, so there is nothing to sweep; teleports are found by the broad phase.
    world.SetContinuousPhysics(false);
    world.SetAllowSleeping(false);  // a second guard against sleeping bodies hiding contacts
    // No force is ever applied: clearing the forces would walk every body at every step.
    world.SetAutoClearForces(false);
    events.reserve(kInitialEventCapacity);
  }

  Slot* Find(ColliderId id) {
    if (!id || id.index >= slots.size()) return nullptr;
    Slot& slot = slots[id.index];
    return slot.body != nullptr && slot.generation == id.generation ? &slot : nullptr;
  }
  const Slot* Find(ColliderId id) const { return const_cast<Impl*>(this)->Find(id); }

  // `radius` in Box2D units.
  b2Fixture* AttachCircle(b2Body* body, std::uintptr_t userData, float radius, bool trigger) {
    b2CircleShape shape;
    shape.m_radius = radius;
    b2FixtureDef def;
    def.shape = &shape;
    def.isSensor = trigger;
    def.density = 1.0f;  // any mass will do: no force ever acts on it
    def.friction = 0.0f;
    def.userData.pointer = userData;
    return body->CreateFixture(&def);
  }

  Frame* FindFrame(FrameId id) {
    if (!id || id.index >= frames.size()) return nullptr;
    Frame& frame = frames[id.index];
    return frame.live && frame.generation == id.generation ? &frame : nullptr;
  }

  std::uint32_t TakeSlot() {
    if (freeHead != kNone) {
      const std::uint32_t index = freeHead;
      freeHead = slots[index].nextFree;
      return index;
    }
    slots.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
  }

  // Moves the body to `position` (world units) unless it is there already.
  void MoveBody(Slot& slot, Vec2 position) {
    const b2Vec2 target = ToBox2D(position);
    if (slot.body->GetPosition() == target) return;
    slot.body->SetTransform(target, 0.0f);
    changed = true;
  }

  // Takes the collider out of its frame, or out of the loose list, leaving its body where it is.
  void Unlist(std::uint32_t index) {
    Slot& slot = slots[index];
    std::vector<std::uint32_t>& list = slot.frame == kNone ? loose : frames[slot.frame].members;
    std::erase(list, index);
    if (slot.frame != kNone) frames[slot.frame].reachStale = true;
  }

  // Pairs with former or new mates are looked at again at the next step. Box2D looks for new pairs only
  // after a fixture was made or a body was placed, so the body is placed where it stands.
  void Refilter(Slot& slot) {
    slot.fixture->Refilter();
    slot.body->SetTransform(slot.body->GetPosition(), 0.0f);
    changed = true;
  }

  void Free(std::uint32_t index, Vec2 position) {
    Slot& slot = slots[index];
    Unlist(index);
    slot.frame = kNone;
    loose.push_back(index);
    MoveBody(slot, position);
    Refilter(slot);
  }

  void RefreshReach(Frame& frame) {
    frame.reach = 0.0f;
    frame.anyEnabled = false;
    for (std::uint32_t index : frame.members) {
      const Slot& slot = slots[index];
      if (!slot.body->IsEnabled()) continue;
      frame.anyEnabled = true;
      const float r = std::sqrt(slot.offset.x * slot.offset.x + slot.offset.y * slot.offset.y) + slot.radius;
      frame.reach = std::max(frame.reach, r);
    }
    frame.reachStale = false;
  }

  // Whether anything outside the frame could overlap one of its enabled colliders: a free enabled collider
  // or another frame within reach. Generous by a hair, so rounding never decides it.
  bool InReach(const Frame& frame) const {
    const auto within = [&frame](Vec2 p, float r) {
      const Vec2 d = p - frame.origin;
      const float reach = (frame.reach + r) * 1.001f + 1e-4f;
      return d.x * d.x + d.y * d.y <= reach * reach;
    };
    for (std::uint32_t index : loose) {
      const Slot& slot = slots[index];
      if (slot.body->IsEnabled() && within(FromBox2D(slot.body->GetPosition()), slot.radius)) return true;
    }
    for (const Frame& other : frames) {
      if (&other == &frame || !other.live || !other.anyEnabled) continue;
      if (within(other.origin, other.reach)) return true;
    }
    return false;
  }

  void PlaceMembers(Frame& frame) {
    for (std::uint32_t index : frame.members) {
      Slot& slot = slots[index];
      if (slot.body->IsEnabled()) MoveBody(slot, frame.Place(slot.offset));
    }
    frame.placed = true;
    frame.moved = false;
  }

  // The buffer and the listener outlive the world that calls the listener; the filter reads the slots.
  std::vector<ContactEvent> events;
  BeginRecorder recorder;
  std::vector<Slot> slots;
  MateFilter filter;
  b2World world;
  std::vector<Frame> frames;
  std::vector<std::uint32_t> loose;  // the colliders held in no frame
  std::uint32_t freeHead = kNone;
  std::uint32_t freeFrame = kNone;
  std::size_t liveCount = 0;
  // Whether anything that decides contacts changed since the last step. When nothing did, a step could only
  // find the contacts of the last one again, and begins none: it is skipped.
  bool changed = true;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

ColliderId PhysicsWorld::CreateCircle(std::uintptr_t userData, float radius, Vec2 position, bool trigger,
                                      bool enabled) {
  if (!IsValidRadius(radius) || !IsFinite(position)) return {};

  const std::uint32_t index = impl_->TakeSlot();
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = ToBox2D(position);
  def.gravityScale = 0.0f;
  def.fixedRotation = true;
  def.enabled = enabled;
  def.userData.pointer = index;  // the mate filter's way back to the slot
  Slot& slot = impl_->slots[index];
  slot.frame = kNone;  // before the fixture: the filter may look at the slot as the fixture is made
  slot.body = impl_->world.CreateBody(&def);
  slot.fixture = impl_->AttachCircle(slot.body, userData, radius * kToBox2D, trigger);
  slot.userData = userData;
  slot.radius = radius;
  if (++slot.generation == 0) slot.generation = 1;  // 0 marks the empty id
  impl_->loose.push_back(index);
  ++impl_->liveCount;
  impl_->changed = true;
  return {index, slot.generation};
}

void PhysicsWorld::Destroy(ColliderId id) {
  Slot* slot = impl_->Find(id);
  if (slot == nullptr) return;
  impl_->Unlist(id.index);
  slot->frame = kNone;
  // Box2D calls EndContact for touching contacts here; the listener ignores ends.
  impl_->world.DestroyBody(slot->body);
  slot->body = nullptr;
  slot->fixture = nullptr;
  slot->nextFree = impl_->freeHead;
  impl_->freeHead = id.index;
  --impl_->liveCount;
  impl_->changed = true;
}

void PhysicsWorld::SetPosition(ColliderId id, Vec2 position) {
  Slot* slot = impl_->Find(id);
  if (slot == nullptr || !IsFinite(position)) return;
  if (slot->frame != kNone) {
    impl_->Free(id.index, position);
    return;
  }
  impl_->MoveBody(*slot, position);  // callers sync every step; most dots stand still
}

Vec2 PhysicsWorld::Position(ColliderId id) const {
  const Slot* slot = impl_->Find(id);
  if (slot == nullptr) return {};
  if (slot->frame != kNone) return impl_->frames[slot->frame].Place(slot->offset);
  return FromBox2D(slot->body->GetPosition());
}

FrameId PhysicsWorld::CreateFrame() {
  std::uint32_t index = impl_->freeFrame;
  if (index != kNone) {
    impl_->freeFrame = impl_->frames[index].nextFree;
  } else {
    impl_->frames.emplace_back();
    index = static_cast<std::uint32_t>(impl_->frames.size() - 1);
  }
  Frame& frame = impl_->frames[index];
  const std::uint32_t generation = frame.generation == std::numeric_limits<std::uint32_t>::max()
                                       ? 1  // 0 marks the empty id
                                       : frame.generation + 1;
  std::vector<std::uint32_t> members = std::move(frame.members);  // keeps the buffer of a reused frame
  frame = Frame{};
  frame.members = std::move(members);
  frame.members.clear();
  frame.generation = generation;
  frame.live = true;
  return {index, generation};
}

void PhysicsWorld::DestroyFrame(FrameId id) {
  Frame* frame = impl_->FindFrame(id);
  if (frame == nullptr) return;
  while (!frame->members.empty()) {
    const std::uint32_t index = frame->members.back();
    impl_->Free(index, frame->Place(impl_->slots[index].offset));
  }
  frame->live = false;
  frame->nextFree = impl_->freeFrame;
  impl_->freeFrame = id.index;
}

void PhysicsWorld::SetFramePose(FrameId id, Vec2 origin, float radians) {
  Frame* frame = impl_->FindFrame(id);
  if (frame == nullptr || !IsFinite(origin) || !std::isfinite(radians)) return;
  if (frame->origin != origin) {
    frame->origin = origin;
    frame->moved = true;
    frame->placed = false;
  }
  if (frame->radians != radians) {
    frame->radians = radians;
    frame->turnReady = false;
    frame->placed = false;
  }
}

void PhysicsWorld::HoldInFrame(ColliderId id, FrameId frameId, Vec2 offset) {
  Slot* slot = impl_->Find(id);
  Frame* frame = impl_->FindFrame(frameId);
  if (slot == nullptr || frame == nullptr || !IsFinite(offset)) return;
  const bool joins = slot->frame != frameId.index;
  impl_->Unlist(id.index);
  slot->frame = frameId.index;
  slot->offset = offset;
  frame->members.push_back(id.index);
  frame->reachStale = true;
  if (slot->body->IsEnabled()) impl_->MoveBody(*slot, frame->Place(offset));
  if (joins) impl_->Refilter(*slot);
}

FrameId PhysicsWorld::FrameOf(ColliderId id) const {
  const Slot* slot = impl_->Find(id);
  if (slot == nullptr || slot->frame == kNone) return {};
  return {slot->frame, impl_->frames[slot->frame].generation};
}

void PhysicsWorld::SetRadius(ColliderId id, float radius) {
  Slot* slot = impl_->Find(id);
  if (slot == nullptr || !IsValidRadius(radius)) return;
  b2Shape* shape = slot->fixture->GetShape();
  if (shape->m_radius == radius * kToBox2D) return;
  // Changing the shape in place keeps a contact that goes on overlapping from being reported again.
  shape->m_radius = radius * kToBox2D;
  slot->radius = radius;
  if (slot->frame != kNone) impl_->frames[slot->frame].reachStale = true;
  b2Body* body = slot->body;
  body->ResetMassData();
  body->SetTransform(body->GetPosition(), 0.0f);  // refits the broad-phase box to the new size
  impl_->changed = true;
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
  Slot* slot = impl_->Find(id);
  if (slot == nullptr || slot->body->IsEnabled() == enabled) return;
  if (slot->frame != kNone) {
    Frame& frame = impl_->frames[slot->frame];
    frame.reachStale = true;
    // Its body may stand where the frame held it many turns ago, or where it stood before it joined.
    if (enabled) impl_->MoveBody(*slot, frame.Place(slot->offset));
  }
  slot->body->SetEnabled(enabled);
  impl_->changed = true;
}

bool PhysicsWorld::IsEnabled(ColliderId id) const {
  const Slot* slot = impl_->Find(id);
  return slot != nullptr && slot->body->IsEnabled();
}

void PhysicsWorld::SetTrigger(ColliderId id, bool trigger) {
  Slot* slot = impl_->Find(id);
  if (slot == nullptr || slot->fixture->IsSensor() == trigger) return;
  const float radius = slot->fixture->GetShape()->m_radius;  // already in Box2D units
  slot->body->DestroyFixture(slot->fixture);
  slot->fixture = impl_->AttachCircle(slot->body, slot->userData, radius, trigger);
  impl_->changed = true;
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
  const Slot* slot = impl_->Find(id);
  return slot != nullptr && slot->fixture->IsSensor();
}

void PhysicsWorld::Step(float /*dt*/) {
  impl_->events.clear();
  for (Frame& frame : impl_->frames) {
    if (frame.live && frame.reachStale) impl_->RefreshReach(frame);
  }
  for (Frame& frame : impl_->frames) {
    if (!frame.live || !frame.anyEnabled || frame.placed) continue;
    if (frame.moved || impl_->InReach(frame)) impl_->PlaceMembers(frame);
  }
  if (!impl_->changed) return;
  impl_->changed = false;
  // Zero time: contacts only, no solver (see the top of this file). This also makes a NaN or infinite frame
  // time from the caller harmless; it would otherwise turn the zero velocities into NaN positions.
  impl_->world.Step(0.0f, 1, 1);
}

const std::vector<ContactEvent>& PhysicsWorld::Contacts() const { return impl_->events; }

std::size_t PhysicsWorld::ColliderCount() const { return impl_->liveCount; }

}  // namespace engine
