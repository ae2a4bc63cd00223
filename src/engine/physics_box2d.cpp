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

#include <box2d/box2d.h>

#include <cmath>
#include <limits>

#include "engine/physics.hpp"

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

struct Slot {
  b2Body* body = nullptr;  // null while the slot is free
  b2Fixture* fixture = nullptr;
  std::uintptr_t userData = 0;
  std::uint32_t generation = 0;
  std::uint32_t nextFree = 0;
};

}  // namespace

struct PhysicsWorld::Impl {
  Impl() : recorder(events), world(b2Vec2(0.0f, 0.0f)) {
    world.SetContactListener(&recorder);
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

  std::uint32_t TakeSlot() {
    if (freeHead != kNoFree) {
      const std::uint32_t index = freeHead;
      freeHead = slots[index].nextFree;
      return index;
    }
    slots.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
  }

  static constexpr std::uint32_t kNoFree = std::numeric_limits<std::uint32_t>::max();

  // The buffer and the listener outlive the world that calls the listener.
  std::vector<ContactEvent> events;
  BeginRecorder recorder;
  b2World world;
  std::vector<Slot> slots;
  std::uint32_t freeHead = kNoFree;
  std::size_t liveCount = 0;
  // Whether anything that decides contacts changed since the last step. When nothing did, a step could only
  // find the contacts of the last one again, and begins none: it is skipped.
  bool changed = true;
};

// Box2D keeps every moving shape's broad-phase box 0.1 of its units larger than the shape and re-inserts the
// shape in its tree when it leaves that box; a dot on a turning rim moves about 0.07 world units a step. The
// adapter hands Box2D the scene at a quarter scale, which makes that margin 0.4 world units: a turning dot is
// re-inserted every few steps instead of nearly every step, at the price of more candidate pairs among dots
// that stand still (a 60-collider board: 16.1 us a turning step at half scale, 15.0 us at a quarter, 23.6 us
// at an eighth; 1200 levels of headless autoplay take about a sixth less time at a quarter than at half). A
// power of two, so positions and radii scale exactly and every overlap test gives the same answer as at
// full size.
namespace {
constexpr float kToBox2D = 1.0f / 4.0f;
constexpr float kFromBox2D = 4.0f;
b2Vec2 ToBox2D(Vec2 p) { return b2Vec2(p.x * kToBox2D, p.y * kToBox2D); }
}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

ColliderId PhysicsWorld::CreateCircle(std::uintptr_t userData, float radius, Vec2 position, bool trigger,
                                      bool enabled) {
  if (!IsValidRadius(radius) || !IsFinite(position)) return {};

  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = ToBox2D(position);
  def.gravityScale = 0.0f;
  def.fixedRotation = true;
  def.enabled = enabled;
  b2Body* body = impl_->world.CreateBody(&def);

  const std::uint32_t index = impl_->TakeSlot();
  Slot& slot = impl_->slots[index];
  slot.body = body;
  slot.fixture = impl_->AttachCircle(body, userData, radius * kToBox2D, trigger);
  slot.userData = userData;
  if (++slot.generation == 0) slot.generation = 1;  // 0 marks the empty id
  ++impl_->liveCount;
  impl_->changed = true;
  return {index, slot.generation};
}

void PhysicsWorld::Destroy(ColliderId id) {
  Slot* slot = impl_->Find(id);
  if (slot == nullptr) return;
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
  const b2Vec2 target = ToBox2D(position);
  if (slot->body->GetPosition() == target) return;  // callers sync every step; most dots stand still
  slot->body->SetTransform(target, 0.0f);
  impl_->changed = true;
}

Vec2 PhysicsWorld::Position(ColliderId id) const {
  const Slot* slot = impl_->Find(id);
  if (slot == nullptr) return {};
  const b2Vec2& p = slot->body->GetPosition();
  return {p.x * kFromBox2D, p.y * kFromBox2D};
}

void PhysicsWorld::SetRadius(ColliderId id, float radius) {
  Slot* slot = impl_->Find(id);
  if (slot == nullptr || !IsValidRadius(radius)) return;
  b2Shape* shape = slot->fixture->GetShape();
  if (shape->m_radius == radius * kToBox2D) return;
  // Changing the shape in place keeps a contact that goes on overlapping from being reported again.
  shape->m_radius = radius * kToBox2D;
  b2Body* body = slot->body;
  body->ResetMassData();
  body->SetTransform(body->GetPosition(), 0.0f);  // refits the broad-phase box to the new size
  impl_->changed = true;
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
  Slot* slot = impl_->Find(id);
  if (slot == nullptr || slot->body->IsEnabled() == enabled) return;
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
  if (!impl_->changed) return;
  impl_->changed = false;
  // Zero time: contacts only, no solver (see the top of this file). This also makes a NaN or infinite frame
  // time from the caller harmless; it would otherwise turn the zero velocities into NaN positions.
  impl_->world.Step(0.0f, 1, 1);
}

const std::vector<ContactEvent>& PhysicsWorld::Contacts() const { return impl_->events; }

std::size_t PhysicsWorld::ColliderCount() const { return impl_->liveCount; }

}  // namespace engine
