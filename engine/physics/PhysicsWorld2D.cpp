/*
 * Runs a 2D physics world on Box2D and turns its contact callbacks into notices. Callers hold
 * handles; slot tables resolve these to records, and each fixture's user data points back to its
 * collider record, which is how the callbacks learn layer, trigger flag and owner. Contacts that
 * begin or end inside a step go to the current notices, while exits caused between steps wait in a
 * second list that opens the next step's delivery. Mutating calls check for a running step first,
 * then the handle, then the values.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include "engine/physics/internal/Slots.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <spdlog/spdlog.h>
#include <vector>

namespace engine::physics {

namespace {

struct Body2DRecord;

// The fixture keeps this record's raw address in its user data, so the record must stay in place
// and alive for as long as the fixture does.
struct Collider2DRecord {
  Collider2DId id;
  Body2DRecord* body = nullptr;
  b2Fixture* fixture = nullptr;
  int layer = 0;
  bool trigger = false;
  UserData userData;
};

struct Body2DRecord {
  Body2DId id;
  b2Body* body = nullptr;
  UserData userData;
  // Not owning: the records live in the collider slots. destroyBody uses this list to free them,
  // so destroyCollider has to take its entry out.
  std::vector<Collider2DRecord*> colliders;
};

b2Vec2 toB2(Vec2 v) {
  return {v.x, v.y};
}
Vec2 toVec2(const b2Vec2& v) {
  return {v.x, v.y};
}
bool finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

Collider2DRecord* recordOf(b2Fixture* f) {
  return reinterpret_cast<Collider2DRecord*>(f->GetUserData().pointer);
}

// The default branch makes any value other than Static or Kinematic dynamic.
b2BodyType toB2(BodyType2D t) {
  switch (t) {
    case BodyType2D::Static:
      return b2_staticBody;
    case BodyType2D::Kinematic:
      return b2_kinematicBody;
    default:
      return b2_dynamicBody;
  }
}

// Zero, negatives, NaN and infinities all give the fallback; used for sizes, which must not
// collapse to nothing.
float positiveOr(float v, float fallback) {
  return std::isfinite(v) && v > 0 ? v : fallback;
}
// Unlike positiveOr, keeps zero: a density of 0 stays 0, while -1 or NaN gives the fallback.
float nonNegativeOr(float v, float fallback) {
  return std::isfinite(v) && v >= 0 ? v : fallback;
}

}  // namespace

// Box2D calls these during Step (and EndContact also from DestroyBody, SetEnabled and
// DestroyFixture); notices go to the current delivery while stepping and to the next one
// otherwise. Fixtures are still alive inside the callbacks, so their records are read there.
struct PhysicsWorld2D::Impl final : b2ContactListener, b2ContactFilter {
  // Box2D keeps the raw address of this object as listener and filter, so an Impl must never move.
  // Moving a PhysicsWorld2D only hands over the unique_ptr, which leaves that address unchanged.
  explicit Impl(Vec2 gravity) : world(toB2(gravity)) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
  }
  ~Impl() override {
    // Destroying the world calls no listener; records go afterwards.
    world.SetContactListener(nullptr);
  }

  // Replaces Box2D's default filter, so category bits, mask bits and group indices on fixtures
  // have no effect here; the layer matrix alone decides.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return layers.collides(recordOf(a)->layer, recordOf(b)->layer);
  }

  void BeginContact(b2Contact* contact) override { record(contact, true); }
  void EndContact(b2Contact* contact) override { record(contact, false); }

  // Box2D's fixture order says nothing about handles, so the pair is put in a fixed order first.
  // Two triggers with keys 7 and 3 give a = 3; a lone trigger is a whatever its key.
  void record(b2Contact* contact, bool begin) {
    const Collider2DRecord* ca = recordOf(contact->GetFixtureA());
    const Collider2DRecord* cb = recordOf(contact->GetFixtureB());
    const bool trigger = ca->trigger || cb->trigger;
    Notice2D n;
    n.type = trigger ? (begin ? Notice2DType::TriggerEnter : Notice2DType::TriggerExit)
                     : (begin ? Notice2DType::CollisionEnter : Notice2DType::CollisionExit);
    // a: the trigger, else the lower handle.
    bool aFirst = trigger ? (ca->trigger && (!cb->trigger || ca->id.key() < cb->id.key()))
                          : ca->id.key() < cb->id.key();
    const Collider2DRecord* a = aFirst ? ca : cb;
    const Collider2DRecord* b = aFirst ? cb : ca;
    n.a = refOf(*a);
    n.b = refOf(*b);
    // Only a collision enter carries a normal and points. Sensors produce no manifold, and an exit
    // has no touching points left to report.
    if (begin && !trigger) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      // Box2D's normal points from fixture A to fixture B.
      Vec2 normal = toVec2(wm.normal);
      // The reported normal points from b towards a in both cases. With a floor as fixture A under
      // a box, Box2D gives (0, 1); if the floor has the lower key it becomes a, and the normal is
      // flipped to (0, -1).
      n.normal = aFirst ? Vec2{-normal.x, -normal.y} : normal;
      n.pointCount = static_cast<std::uint8_t>(
          std::clamp(contact->GetManifold()->pointCount, 0, b2_maxManifoldPoints));
      for (int i = 0; i < n.pointCount; ++i)
        n.points[i] = toVec2(wm.points[i]);
    }
    (stepping ? notices : pending).push_back(n);
  }

  // Needs c.body to be set, which createCollider does before the fixture exists.
  Collider2DRef refOf(const Collider2DRecord& c) const {
    return {c.id, c.body->id, c.userData, c.body->userData};
  }

  // Shared handle lookup for the public methods: logs and returns null on a bad handle, so each
  // caller must test the result. isValid goes to the slots directly in order to stay quiet.
  Body2DRecord* body(Body2DId id, const char* what) const {
    Body2DRecord* b = bodies.get(id);
    if (!b) spdlog::warn("physics 2D: {}: empty or stale body handle", what);
    return b;
  }
  Collider2DRecord* collider(Collider2DId id, const char* what) const {
    Collider2DRecord* c = colliders.get(id);
    if (!c) spdlog::warn("physics 2D: {}: empty or stale collider handle", what);
    return c;
  }
  bool refuseWhileLocked(const char* what) const {
    if (world.IsLocked()) spdlog::warn("physics 2D: {}: refused while the world steps", what);
    return world.IsLocked();
  }

  // Refilter marks a fixture's existing contacts for a new test and touches its broad-phase
  // proxies, so pairs that were filtered out before can also form contacts.
  void refilterAll() {
    colliders.forEach([](Collider2DRecord& c) { c.fixture->Refilter(); });
  }

  LayerMatrix layers;
  b2World world;
  detail::Slots<Body2DRecord, Body2DId> bodies;
  detail::Slots<Collider2DRecord, Collider2DId> colliders;
  std::vector<Notice2D> notices;
  // Exits raised by destroying or disabling things between steps collect here, which leaves the
  // span handed out by notices() untouched.
  std::vector<Notice2D> pending;
  bool stepping = false;
};

PhysicsWorld2D::PhysicsWorld2D(Vec2 gravity)
    : impl_(std::make_unique<Impl>(finite(gravity) ? gravity : Vec2{0, -9.81f})) {}
// Defaulted here rather than in the header because unique_ptr needs the complete Impl to delete
// it.
PhysicsWorld2D::~PhysicsWorld2D() = default;
PhysicsWorld2D::PhysicsWorld2D(PhysicsWorld2D&&) noexcept = default;
PhysicsWorld2D& PhysicsWorld2D::operator=(PhysicsWorld2D&&) noexcept = default;

// A refused call returns before the lists are touched, so the previous notices remain.
void PhysicsWorld2D::step(float dt, int velocityIterations, int positionIterations) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("step")) return;
  if (!(std::isfinite(dt) && dt > 0)) {
    spdlog::warn("physics 2D: step: dt must be finite and > 0 (got {})", dt);
    return;
  }
  // Clearing before the swap leaves pending empty and puts the waiting exits first. If a collider
  // touching two others was destroyed since the last step, notices starts with those two exits and
  // the callbacks append after them.
  w.notices.clear();
  w.notices.swap(w.pending);
  w.stepping = true;
  w.world.Step(dt, std::clamp(velocityIterations, 1, 100), std::clamp(positionIterations, 1, 100));
  w.stepping = false;
}

bool PhysicsWorld2D::isLocked() const {
  return impl_->world.IsLocked();
}

void PhysicsWorld2D::setGravity(Vec2 gravity) {
  if (impl_->refuseWhileLocked("setGravity")) return;
  if (!finite(gravity)) {
    spdlog::warn("physics 2D: setGravity: non-finite gravity ignored");
    return;
  }
  impl_->world.SetGravity(toB2(gravity));
}

Vec2 PhysicsWorld2D::gravity() const {
  return toVec2(impl_->world.GetGravity());
}

void PhysicsWorld2D::setLayersCollide(int a, int b, bool collide) {
  if (impl_->refuseWhileLocked("setLayersCollide")) return;
  if (!LayerMatrix::isLayer(a) || !LayerMatrix::isLayer(b)) {
    spdlog::warn("physics 2D: setLayersCollide: layers {} and {} must be in 0..31", a, b);
    return;
  }
  // Skips the refilter of every collider when the setting would not change.
  if (impl_->layers.collides(a, b) == collide) return;
  impl_->layers.set(a, b, collide);
  impl_->refilterAll();  // existing contacts are re-tested (and ended) in the next step
}

bool PhysicsWorld2D::layersCollide(int a, int b) const {
  return impl_->layers.collides(a, b);
}

Body2DId PhysicsWorld2D::createBody(const Body2DDef& def) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("createBody")) return {};
  b2BodyDef bd;
  bd.type = toB2(def.type);
  // Position and angle fall back separately: a NaN position with angle 0.5 gives a body at (0, 0)
  // that is still turned by 0.5.
  bd.position = finite(def.position) ? toB2(def.position) : b2Vec2(0, 0);
  bd.angle = std::isfinite(def.angle) ? def.angle : 0;
  if (def.type != BodyType2D::Static) {
    if (finite(def.velocity)) bd.linearVelocity = toB2(def.velocity);
    if (std::isfinite(def.angularVelocity)) bd.angularVelocity = def.angularVelocity;
  }
  // Zero and negative scales are accepted, so a body can float or fall upwards.
  bd.gravityScale = std::isfinite(def.gravityScale) ? def.gravityScale : 1;
  bd.linearDamping = nonNegativeOr(def.drag, 0);
  bd.angularDamping = nonNegativeOr(def.angularDrag, 0);
  bd.fixedRotation = def.fixedRotation;
  bd.allowSleep = def.allowSleep;
  bd.enabled = def.enabled;
  if (!finite(def.position) || !std::isfinite(def.angle))
    spdlog::warn("physics 2D: createBody: non-finite pose; using the origin");
  Body2DRecord* b = w.bodies.create();
  b->body = w.world.CreateBody(&bd);
  b->userData = def.userData;
  return b->id;
}

void PhysicsWorld2D::destroyBody(Body2DId id) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("destroyBody")) return;
  Body2DRecord* b = w.body(id, "destroyBody");
  if (!b) return;
  w.world.DestroyBody(b->body);  // ends its contacts through EndContact, records still alive
  // The body's slot is freed last because the list being walked belongs to its record.
  for (Collider2DRecord* c : b->colliders)
    w.colliders.destroy(c->id);
  w.bodies.destroy(id);
}

bool PhysicsWorld2D::isValid(Body2DId body) const {
  return impl_->bodies.get(body) != nullptr;
}

// Disabling removes the body's contacts at once, so their exits land in pending; touching contacts
// after enabling are found by a later step.
void PhysicsWorld2D::setBodyEnabled(Body2DId id, bool enabled) {
  if (impl_->refuseWhileLocked("setBodyEnabled")) return;
  if (Body2DRecord* b = impl_->body(id, "setBodyEnabled")) b->body->SetEnabled(enabled);
}

Vec2 PhysicsWorld2D::position(Body2DId id) const {
  const Body2DRecord* b = impl_->body(id, "position");
  return b ? toVec2(b->body->GetPosition()) : Vec2{};
}

float PhysicsWorld2D::angle(Body2DId id) const {
  const Body2DRecord* b = impl_->body(id, "angle");
  return b ? b->body->GetAngle() : 0.f;
}

void PhysicsWorld2D::setTransform(Body2DId id, Vec2 position, float angle) {
  if (impl_->refuseWhileLocked("setTransform")) return;
  Body2DRecord* b = impl_->body(id, "setTransform");
  if (!b) return;
  if (!finite(position) || !std::isfinite(angle)) {
    spdlog::warn("physics 2D: setTransform: non-finite pose ignored");
    return;
  }
  b->body->SetTransform(toB2(position), angle);
  // Box2D's SetTransform does not wake a body, so a sleeping one would stay asleep at its new
  // place. The velocity is left as it was.
  b->body->SetAwake(true);
}

Vec2 PhysicsWorld2D::velocity(Body2DId id) const {
  const Body2DRecord* b = impl_->body(id, "velocity");
  return b ? toVec2(b->body->GetLinearVelocity()) : Vec2{};
}

void PhysicsWorld2D::setVelocity(Body2DId id, Vec2 velocity) {
  if (impl_->refuseWhileLocked("setVelocity")) return;
  Body2DRecord* b = impl_->body(id, "setVelocity");
  if (!b) return;
  if (!finite(velocity)) {
    spdlog::warn("physics 2D: setVelocity: non-finite velocity ignored");
    return;
  }
  // Box2D ignores this for static bodies and wakes a sleeping body if the velocity is not zero.
  b->body->SetLinearVelocity(toB2(velocity));
}

UserData PhysicsWorld2D::bodyUserData(Body2DId id) const {
  const Body2DRecord* b = impl_->body(id, "bodyUserData");
  return b ? b->userData : UserData{};
}

Collider2DId PhysicsWorld2D::createCollider(const Collider2DDef& def, Body2DId bodyId) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("createCollider")) return {};
  Body2DRecord* b = w.body(bodyId, "createCollider");
  if (!b) return {};
  const Shape2D& s = def.shape;
  Vec2 offset = finite(s.offset) ? s.offset : Vec2{};
  // Both shapes can live on the stack because CreateFixture clones the one it is given.
  b2PolygonShape box;
  b2CircleShape circle;
  b2FixtureDef fd;
  if (s.type == ShapeType2D::Circle) {
    circle.m_radius = positiveOr(s.radius, 0.01f);
    circle.m_p = toB2(offset);
    fd.shape = &circle;
  } else {
    // SetAsBox takes half extents: a size of 2 by 1 passes 1 and 0.5, and a size of 0 becomes
    // 0.01, so 0.005. Any type other than Circle ends up here.
    box.SetAsBox(positiveOr(s.size.x, 0.01f) * 0.5f, positiveOr(s.size.y, 0.01f) * 0.5f,
                 toB2(offset), std::isfinite(s.angle) ? s.angle : 0.f);
    fd.shape = &box;
  }
  // The record is filled before CreateFixture because the filter and the contact callbacks reach
  // it through the fixture's user data.
  Collider2DRecord* c = w.colliders.create();
  c->body = b;
  c->trigger = def.isTrigger;
  c->userData = def.userData;
  // Layer 32 or -1 falls back to 0, which keeps later matrix lookups in range.
  c->layer = LayerMatrix::isLayer(def.layer) ? def.layer : 0;
  if (c->layer != def.layer)
    spdlog::warn("physics 2D: createCollider: layer {} is not in 0..31; using 0", def.layer);
  fd.density = nonNegativeOr(def.density, 1);
  fd.friction = nonNegativeOr(def.friction, 0.4f);
  fd.restitution = nonNegativeOr(def.bounciness, 0);
  fd.isSensor = def.isTrigger;
  fd.userData.pointer = reinterpret_cast<std::uintptr_t>(c);
  c->fixture = b->body->CreateFixture(&fd);
  b->colliders.push_back(c);
  return c->id;
}

void PhysicsWorld2D::destroyCollider(Collider2DId id) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("destroyCollider")) return;
  Collider2DRecord* c = w.collider(id, "destroyCollider");
  if (!c) return;
  c->body->body->DestroyFixture(c->fixture);  // EndContact for its touching contacts
  // Runs after DestroyFixture, whose callbacks still read the record, and before the slot is
  // freed, so the body's list never holds a dead pointer.
  std::erase(c->body->colliders, c);
  w.colliders.destroy(id);
}

bool PhysicsWorld2D::isValid(Collider2DId collider) const {
  return impl_->colliders.get(collider) != nullptr;
}

UserData PhysicsWorld2D::colliderUserData(Collider2DId id) const {
  const Collider2DRecord* c = impl_->collider(id, "colliderUserData");
  return c ? c->userData : UserData{};
}

Body2DId PhysicsWorld2D::colliderBody(Collider2DId id) const {
  const Collider2DRecord* c = impl_->collider(id, "colliderBody");
  return c ? c->body->id : Body2DId{};
}

// Computed from the shape and the body's current transform rather than read from the broad phase,
// so it is right straight after setTransform and also works on a disabled body. The box is
// axis-aligned: a 2 by 2 square turned 45 degrees reaches about 1.41 each way. Circles and boxes
// have a single child, hence index 0.
std::pair<Vec2, Vec2> PhysicsWorld2D::colliderBounds(Collider2DId id) const {
  const Collider2DRecord* c = impl_->collider(id, "colliderBounds");
  if (!c) return {};
  b2AABB box;
  c->fixture->GetShape()->ComputeAABB(&box, c->body->body->GetTransform(), 0);
  return {toVec2(box.lowerBound), toVec2(box.upperBound)};
}

// A view into the world's own vector; the next step that is not refused clears and refills it, so
// callers must not keep the span past that.
std::span<const Notice2D> PhysicsWorld2D::notices() const {
  return impl_->notices;
}

}  // namespace engine::physics
