/*
 * Turns calls made with handles into changes on Bullet objects, and keeps beside each object the
 * checked definition it was made from. A setter looks up the record, repairs or rejects its input,
 * edits the definition and then updates Bullet in place or rebuilds the body. Forces and kinematic
 * targets instead wait on the body's record until step(), which applies them, runs one Bullet step
 * and then gathers notices and contact points. step() holds a lock meanwhile, and calls that would
 * change the simulation are refused while it is held.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/Shapes.h"
#include "engine/physics/internal/WorldImpl.h"

#include <cmath>
#include <spdlog/spdlog.h>

namespace engine::physics {

using namespace detail;

namespace {

float nonNegative(float v, float fallback, const char* what) {
  if (std::isfinite(v) && v >= 0) return v;
  spdlog::warn("physics: {}: value must be finite and >= 0; using {}", what, fallback);
  return fallback;
}

// Bullet takes a mass of 0 to mean a static body, so a zero must not get through to a body that is
// meant to move.
float positiveMass(float mass, const char* what) {
  if (isUsableMass(mass)) return mass;
  spdlog::warn("physics: {}: mass must be finite and > 0; using 1", what);
  return 1.f;
}

// The layer later serves as a shift count and a row index, so it has to be in range before it is
// stored; 32 becomes 0.
int checkedLayer(int layer, const char* what) {
  if (LayerMatrix::isLayer(layer)) return layer;
  spdlog::warn("physics: {}: layer {} is not in 0..31; using 0", what, layer);
  return 0;
}

// A false result tells the caller to skip the value. One NaN in a velocity would spread through
// the solver to whatever the body touches.
bool finiteOrWarn(Vec3 v, const char* what) {
  if (isFinite(v)) return true;
  spdlog::warn("physics: {}: non-finite vector ignored", what);
  return false;
}

// A pose Bullet can take: finite position, normalised usable rotation.
bool usablePose(const Pose& pose, Pose& out, const char* what) {
  // out is written only on success. The create functions then fall back to the default pose, while
  // the setters leave the object where it is.
  if (!isFinite(pose.position) || !isUsableRotation(pose.rotation)) {
    spdlog::warn("physics: {}: non-finite position or unusable rotation ignored", what);
    return false;
  }
  out = {pose.position, pose.rotation.normalized()};
  return true;
}

// The warning comes once per shape, however many of its dimensions had to change.
Shape checkedShape(const Shape& shape, const char* what) {
  bool changed = false;
  Shape s = sanitizeShape(shape, &changed);
  if (changed) {
    spdlog::warn("physics: {}: shape dimensions outside {} to {} m moved to the nearer limit", what,
                 kMinShapeDimension, kMaxShapeDimension);
  }
  return s;
}

PhysicsMaterial checkedMaterial(const PhysicsMaterial& m, const char* what) {
  PhysicsMaterial out = m;
  out.friction = nonNegative(m.friction, 0.6f, what);
  out.bounciness = nonNegative(m.bounciness, 0.f, what);
  // A value cast from outside the enum, such as 7, is above Maximum and becomes Average without a
  // warning.
  if (out.frictionCombine > CombineRule::Maximum) out.frictionCombine = CombineRule::Average;
  if (out.bounceCombine > CombineRule::Maximum) out.bounceCombine = CombineRule::Average;
  return out;
}

}  // namespace

// The special members below are defaulted here because unique_ptr needs the complete Impl to
// destroy it. A move hands over the pointer and leaves Impl at its address, so the world pointers
// stored in collider records stay valid. The moved-from world has no Impl left and can only be
// destroyed or assigned to.
PhysicsWorld::PhysicsWorld(const WorldSettings& settings)
    : impl_(std::make_unique<Impl>(settings)) {}
PhysicsWorld::~PhysicsWorld() = default;
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

// --- Stepping ---

void PhysicsWorld::step(float dt) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("step")) return;
  // Tested before anything is cleared, so a refused step keeps the last step's notices and does
  // not count in stepCount(). The kinematic velocity below also divides by dt. Written as a
  // negation so that NaN is refused too.
  if (!(std::isfinite(dt) && dt > 0)) {
    spdlog::warn("physics: step: dt must be finite and > 0 (got {})", dt);
    return;
  }
  w.notices.clear();
  w.points.clear();
  // Notices that were waiting before the step go first, ahead of those the contact update appends
  // for this step.
  w.notices.insert(w.notices.end(), w.pendingNotices.begin(), w.pendingNotices.end());
  w.pendingNotices.clear();

  w.locked = true;
  // Pending motion has to come before the drives: they read body velocities, and they take a
  // kinematic body's coming velocity from the transform that applyPending has just moved.
  w.applyPending(dt);
  w.applyDrives(dt);
  w.bodies.forEach([&](BodyRecord& b) {
    if (!b.inWorld) return;
    const btRigidBody& rb = *b.rigid;
    // Recorded after forces and drives but before Bullet resolves contacts, because the solver
    // changes the velocity that an impact notice should report. A kinematic body's speed is its
    // displacement over the step: 0.1 m in 0.02 s gives 5 m/s.
    b.stepStartVelocity = b.kinematic() ? (rb.getWorldTransform().getOrigin() -
                                           rb.getInterpolationWorldTransform().getOrigin()) /
                                              dt
                                        : rb.getLinearVelocity();
  });
  ContactTracker::refreshTriggerManifolds(w.dispatcher);
  // maxSubSteps 0: exactly one internal step of dt, no interpolation.
  w.world.stepSimulation(dt, 0, dt);
  // Attached triggers are Bullet objects of their own and do not follow the body during the step,
  // so they are put at its new pose afterwards.
  for (ColliderRecord* c : w.attachedTriggers)
    w.placeOwnObject(*c);
  w.contacts.update(w, w.notices, w.points);
  w.locked = false;
  ++w.steps;
}

void PhysicsWorld::Impl::applyPending(float dt) {
  // Each body's flag and pending sums are cleared as it is visited, and the list is emptied at the
  // end, so a force acts for one step and has to be added again for the next.
  for (BodyRecord* b : queued) {
    b->queued = false;
    PendingMotion p = b->pending;
    b->pending = {};
    // Motion queued for a disabled body is dropped here, not kept until the body is enabled again.
    if (!b->inWorld) {
      b->kinematicTarget.reset();
      continue;
    }
    btRigidBody& rb = *b->rigid;
    if (b->kinematic()) {
      // Only the world transform moves: Bullet derives the velocity from the interpolation
      // transform (the last pose) to this one, and the solver pushes with that velocity.
      if (b->kinematicTarget) {
        // A target serves one step. Without a new moveKinematic call the body stays at this pose.
        rb.setWorldTransform(*b->kinematicTarget);
        b->kinematicTarget.reset();
        moveAttachedTriggers(*b);
      }
      continue;
    }
    // A body can be in the queue with nothing to apply: setBodyType clears the pending motion but
    // leaves the entry in place.
    if (!p.any) continue;
    const btScalar invMass = rb.getInvMass();
    // Forces and accelerations act over dt, impulses and velocity changes at once. With mass 2 and
    // dt 0.02, a force of 10 adds 10 * 0.5 * 0.02 = 0.1 m/s, while an impulse of 10 adds 5 m/s.
    btVector3 dv = (toBt(p.force) * invMass + toBt(p.acceleration)) * dt +
                   toBt(p.impulse) * invMass + toBt(p.velocityChange);
    const btMatrix3x3& invInertia = rb.getInvInertiaTensorWorld();
    // The angular counterpart, with the world-space inverse inertia in place of the inverse mass.
    // The same torque can therefore turn a long body at different rates about different axes.
    btVector3 dw = invInertia * (toBt(p.torque) * dt + toBt(p.angularImpulse)) +
                   toBt(p.angularAcceleration) * dt + toBt(p.angularVelocityChange);
    // The factors are 0 on frozen axes, so pushes along them are discarded. The body is woken
    // last, since Bullet would not integrate it while asleep.
    rb.setLinearVelocity(rb.getLinearVelocity() + dv * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() + dw * rb.getAngularFactor());
    rb.activate(true);
  }
  queued.clear();
}

bool PhysicsWorld::isLocked() const {
  return impl_->locked;
}
std::uint64_t PhysicsWorld::stepCount() const {
  return impl_->steps;
}

void PhysicsWorld::setGravity(Vec3 gravity) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("setGravity") || !finiteOrWarn(gravity, "setGravity")) return;
  w.settings.gravity = gravity;
  // Bullet's setGravity leaves bodies flagged to ignore world gravity alone.
  w.world.setGravity(toBt(gravity));
  // A sleeping body would hang where it is after gravity changes, so those that gravity pulls on
  // are woken. Kinematic bodies and bodies that ignore gravity have no reason to wake.
  w.bodies.forEach([&](BodyRecord& b) {
    if (b.inWorld && b.def.useGravity && !b.kinematic()) b.rigid->activate(true);
  });
}

Vec3 PhysicsWorld::gravity() const {
  return impl_->settings.gravity;
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("setLayersCollide")) return;
  // LayerMatrix::set would ignore a bad layer silently; checking here gives the caller a warning.
  if (!LayerMatrix::isLayer(a) || !LayerMatrix::isLayer(b)) {
    spdlog::warn("physics: setLayersCollide: layers {} and {} must be in 0..31", a, b);
    return;
  }
  // Refreshing the proxies covers the whole world, so a call that changes nothing stops before it.
  if (w.layers.collides(a, b) == collide) return;
  w.layers.set(a, b, collide);
  w.refreshAllProxies();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  return impl_->layers.collides(a, b);
}

void PhysicsWorld::setLayerMatrix(const LayerMatrix& matrix) {
  Impl& w = *impl_;
  // The lock is tested first, so a call made during a step is refused even when the matrix is the
  // same.
  if (w.refuseWhileLocked("setLayerMatrix") || w.layers == matrix) return;
  w.layers = matrix;
  w.refreshAllProxies();
}

const LayerMatrix& PhysicsWorld::layerMatrix() const {
  return impl_->layers;
}

// --- Bodies ---

BodyId PhysicsWorld::createBody(const BodyDef& def) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("createBody")) return {};
  Pose pose;
  // A bad pose does not stop creation: the body is made at the default pose, and the other fields
  // are repaired in the same way below.
  if (!usablePose(def.pose, pose, "createBody")) pose = {};
  BodyRecord* b = w.bodies.create();
  // The whole definition is copied first and the fields that need checking are overwritten after
  // it. Later rebuilds work from this record, so it must hold checked values and not the caller's
  // raw ones.
  b->def = def;
  if (b->def.type != BodyType::Dynamic && b->def.type != BodyType::Kinematic)
    b->def.type = BodyType::Dynamic;
  b->def.pose = pose;
  b->def.mass = positiveMass(def.mass, "createBody");
  b->def.drag = nonNegative(def.drag, 0.f, "createBody drag");
  b->def.angularDrag = nonNegative(def.angularDrag, 0.05f, "createBody angular drag");

  // The body starts with an empty shape and no inertia; the real shape and settings come from
  // addBody or readdBody below. There is no motion state, so Bullet's world transform is where the
  // pose is read and written.
  btRigidBody::btRigidBodyConstructionInfo info(b->def.mass, nullptr, &b->emptyShape);
  info.m_startWorldTransform = toBt(pose);
  b->rigid = std::make_unique<btRigidBody>(info);
  b->rigid->setUserPointer(&b->info);
  // A kinematic body's velocity comes from its moves, so the definition's velocities are not used
  // for it. For a dynamic body, the components on frozen axes are dropped at once.
  if (!b->kinematic()) {
    if (finiteOrWarn(def.velocity, "createBody velocity"))
      b->rigid->setLinearVelocity(toBt(def.velocity) * axisFactors(def.freezePosition));
    if (finiteOrWarn(def.angularVelocity, "createBody angular velocity"))
      b->rigid->setAngularVelocity(toBt(def.angularVelocity) * axisFactors(def.freezeRotation));
  }
  if (b->def.enabled)
    w.addBody(*b);
  else
    w.readdBody(*b);  // not in the world: only prepares shape and settings
  return b->id;
}

void PhysicsWorld::destroyBody(BodyId id) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("destroyBody")) return;
  BodyRecord* b = w.body(id, "destroyBody");
  if (!b) return;
  // Joints that name this body on either side go with it.
  w.joints.forEach([&](JointRecord& j) {
    if (j.def.body == id || j.def.connectedBody == id) w.joints.destroy(j.id);
  });
  // Overlaps are ended while the colliders and the body still exist, since an exit notice carries
  // the user data they had.
  for (ColliderRecord* c : b->colliders)
    w.endOverlaps(*c);
  w.removeBody(*b);
  // The rigid body is out of the world; its colliders go without rebuilding it.
  while (!b->colliders.empty())
    w.destroyColliderRecord(*b->colliders.back(), false);
  // The queue holds raw pointers. An entry left behind would make the next applyPending read a
  // destroyed record.
  std::erase(w.queued, b);
  w.bodies.destroy(id);
}

bool PhysicsWorld::isValid(BodyId body) const {
  return impl_->bodies.get(body) != nullptr;
}

void PhysicsWorld::setBodyEnabled(BodyId id, bool enabled) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("setBodyEnabled")) return;
  BodyRecord* b = w.body(id, "setBodyEnabled");
  // Asking for the state the body already has does nothing, so it is neither added twice nor
  // woken.
  if (!b || b->def.enabled == enabled) return;
  b->def.enabled = enabled;
  if (enabled) {
    w.addBody(*b);
    b->rigid->activate(true);
  } else {
    // Disabling keeps the record, the colliders and the handle; the body only leaves the world,
    // after its overlaps have been ended.
    for (ColliderRecord* c : b->colliders)
      w.endOverlaps(*c);
    w.removeBody(*b);
  }
}

bool PhysicsWorld::isBodyEnabled(BodyId id) const {
  const BodyRecord* b = impl_->body(id, "isBodyEnabled");
  return b && b->def.enabled;
}

void PhysicsWorld::setBodyType(BodyId id, BodyType type) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("setBodyType")) return;
  BodyRecord* b = w.body(id, "setBodyType");
  if (!b || b->def.type == type) return;
  if (type != BodyType::Dynamic && type != BodyType::Kinematic) {
    spdlog::warn("physics: setBodyType: unknown type");
    return;
  }
  b->def.type = type;
  // Motion queued for the old type makes no sense for the new one: a force means nothing to a
  // kinematic body, nor a move target to a dynamic one.
  b->kinematicTarget.reset();
  b->pending = {};
  // A kinematic body keeps the velocity Bullet derived from its last move; as a dynamic body it
  // starts still, like a body that was placed.
  b->rigid->setLinearVelocity(btVector3(0, 0, 0));
  b->rigid->setAngularVelocity(btVector3(0, 0, 0));
  btTransform t = b->rigid->getWorldTransform();
  // With both transforms equal, Bullet finds no displacement from which to derive a velocity at
  // the next step.
  b->rigid->setInterpolationWorldTransform(t);
  // Bullet reads the kinematic flag when the body is added: take it out and put it back.
  w.readdBody(*b);
  for (ColliderRecord* c : b->colliders)
    if (c->object) w.refreshObjectInfo(*c);
  b->rigid->activate(true);
}

// An unknown handle also answers Dynamic, so a caller that has to tell the two apart should ask
// isValid first.
BodyType PhysicsWorld::bodyType(BodyId id) const {
  const BodyRecord* b = impl_->body(id, "bodyType");
  return b ? b->def.type : BodyType::Dynamic;
}

// Reads Bullet's live transform, because setBodyPose does not write def.pose. A target given to
// moveKinematic shows here only after the next step.
Pose PhysicsWorld::bodyPose(BodyId id) const {
  const BodyRecord* b = impl_->body(id, "bodyPose");
  return b ? toPose(b->rigid->getWorldTransform()) : Pose{};
}

void PhysicsWorld::setBodyPose(BodyId id, const Pose& pose) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("setBodyPose")) return;
  BodyRecord* b = w.body(id, "setBodyPose");
  Pose p;
  if (!b || !usablePose(pose, p, "setBodyPose")) return;
  btTransform t = toBt(p);
  // A teleport sets both transforms so that the jump is not taken for motion. Otherwise a
  // kinematic body placed 5 m away would push with 250 m/s over a step of 0.02 s. A dynamic body
  // keeps the velocity it had.
  b->rigid->setWorldTransform(t);
  b->rigid->setInterpolationWorldTransform(t);
  // A move still waiting would pull the body away from its new place at the next step.
  b->kinematicTarget.reset();
  if (b->inWorld) {
    // Refreshes the body's bounds now, so the broadphase has it at the new place before the next
    // step.
    w.world.updateSingleAabb(b->rigid.get());
    b->rigid->activate(true);
  }
  w.moveAttachedTriggers(*b);
}

void PhysicsWorld::moveKinematic(BodyId id, const Pose& target) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("moveKinematic")) return;
  BodyRecord* b = w.body(id, "moveKinematic");
  Pose p;
  if (!b || !usablePose(target, p, "moveKinematic")) return;
  // A dynamic body has no move target, so it is placed at once instead of being swept there during
  // the step.
  if (!b->kinematic()) {
    setBodyPose(id, p);
    return;
  }
  // Targets replace one another: of several calls before a step, the last one counts.
  b->kinematicTarget = toBt(p);
  w.queue(*b);
}

Vec3 PhysicsWorld::velocity(BodyId id) const {
  const BodyRecord* b = impl_->body(id, "velocity");
  return b ? toVec(b->rigid->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::setVelocity(BodyId id, Vec3 v) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("setVelocity")) return;
  BodyRecord* b = w.body(id, "setVelocity");
  // Kinematic bodies are skipped without a warning, because their velocity follows from
  // moveKinematic.
  if (!b || !finiteOrWarn(v, "setVelocity") || b->kinematic()) return;
  b->rigid->setLinearVelocity(toBt(v) * b->rigid->getLinearFactor());
  // A zero velocity does not wake the body, so stopping one that is already asleep leaves it
  // asleep.
  if (!toBt(v).fuzzyZero()) b->rigid->activate(true);
}

Vec3 PhysicsWorld::angularVelocity(BodyId id) const {
  const BodyRecord* b = impl_->body(id, "angularVelocity");
  return b ? toVec(b->rigid->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::setAngularVelocity(BodyId id, Vec3 v) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("setAngularVelocity")) return;
  BodyRecord* b = w.body(id, "setAngularVelocity");
  if (!b || !finiteOrWarn(v, "setAngularVelocity") || b->kinematic()) return;
  b->rigid->setAngularVelocity(toBt(v) * b->rigid->getAngularFactor());
  if (!toBt(v).fuzzyZero()) b->rigid->activate(true);
}

void PhysicsWorld::addForce(BodyId id, Vec3 force, ForceMode mode) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("addForce")) return;
  BodyRecord* b = w.body(id, "addForce");
  if (!b || !finiteOrWarn(force, "addForce") || b->kinematic()) return;
  PendingMotion& p = b->pending;
  // Each mode has its own sum because mass and dt are applied only at the step. A setMass call
  // made after addForce therefore still affects the result. Two forces of 5 along one axis act as
  // a single force of 10.
  switch (mode) {
    case ForceMode::Force:
      p.force += force;
      break;
    case ForceMode::Acceleration:
      p.acceleration += force;
      break;
    case ForceMode::Impulse:
      p.impulse += force;
      break;
    case ForceMode::VelocityChange:
      p.velocityChange += force;
      break;
    // Returns before the body is marked and queued, so an unknown mode leaves no trace.
    default:
      spdlog::warn("physics: addForce: unknown force mode");
      return;
  }
  p.any = true;
  w.queue(*b);
}

void PhysicsWorld::addTorque(BodyId id, Vec3 torque, ForceMode mode) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("addTorque")) return;
  BodyRecord* b = w.body(id, "addTorque");
  if (!b || !finiteOrWarn(torque, "addTorque") || b->kinematic()) return;
  PendingMotion& p = b->pending;
  // Sums are kept per mode as in addForce; here the inertia at the time of the step plays the part
  // of the mass.
  switch (mode) {
    case ForceMode::Force:
      p.torque += torque;
      break;
    case ForceMode::Acceleration:
      p.angularAcceleration += torque;
      break;
    case ForceMode::Impulse:
      p.angularImpulse += torque;
      break;
    case ForceMode::VelocityChange:
      p.angularVelocityChange += torque;
      break;
    default:
      spdlog::warn("physics: addTorque: unknown force mode");
      return;
  }
  p.any = true;
  w.queue(*b);
}

void PhysicsWorld::setMass(BodyId id, float mass) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("setMass")) return;
  BodyRecord* b = w.body(id, "setMass");
  if (!b) return;
  b->def.mass = positiveMass(mass, "setMass");
  // Inertia depends on mass, so the body is rebuilt rather than only given its settings again.
  w.rebuildBody(*b);
}

// An unknown handle gives 0, a mass no live body has, since positiveMass replaces it.
float PhysicsWorld::mass(BodyId id) const {
  const BodyRecord* b = impl_->body(id, "mass");
  return b ? b->def.mass : 0.f;
}

void PhysicsWorld::setDrag(BodyId id, float drag) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("setDrag")) return;
  BodyRecord* b = w.body(id, "setDrag");
  if (!b) return;
  b->def.drag = nonNegative(drag, 0.f, "setDrag");
  w.applyBodySettings(*b);
}

float PhysicsWorld::drag(BodyId id) const {
  const BodyRecord* b = impl_->body(id, "drag");
  return b ? b->def.drag : 0.f;
}

void PhysicsWorld::setAngularDrag(BodyId id, float angularDrag) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("setAngularDrag")) return;
  BodyRecord* b = w.body(id, "setAngularDrag");
  if (!b) return;
  // A bad value falls back to the default of BodyDef::angularDrag, not to 0 as in setDrag.
  b->def.angularDrag = nonNegative(angularDrag, 0.05f, "setAngularDrag");
  w.applyBodySettings(*b);
}

float PhysicsWorld::angularDrag(BodyId id) const {
  const BodyRecord* b = impl_->body(id, "angularDrag");
  return b ? b->def.angularDrag : 0.f;
}

void PhysicsWorld::setUseGravity(BodyId id, bool useGravity) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("setUseGravity")) return;
  BodyRecord* b = w.body(id, "setUseGravity");
  if (!b || b->def.useGravity == useGravity) return;
  b->def.useGravity = useGravity;
  w.applyBodySettings(*b);
  // A body asleep in mid-air would not begin to fall when gravity is switched on unless it is
  // woken.
  b->rigid->activate(true);
}

bool PhysicsWorld::useGravity(BodyId id) const {
  const BodyRecord* b = impl_->body(id, "useGravity");
  return b && b->def.useGravity;
}

void PhysicsWorld::setFreezePosition(BodyId id, AxisFlags frozen) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("setFreezePosition")) return;
  BodyRecord* b = w.body(id, "setFreezePosition");
  if (!b) return;
  b->def.freezePosition = frozen;
  w.applyBodySettings(*b);
  // The settings block later changes along frozen axes but leave the present velocity alone, so
  // that part is removed here or the body would keep drifting.
  b->rigid->setLinearVelocity(b->rigid->getLinearVelocity() * axisFactors(frozen));
}

AxisFlags PhysicsWorld::freezePosition(BodyId id) const {
  const BodyRecord* b = impl_->body(id, "freezePosition");
  return b ? b->def.freezePosition : AxisFlags{};
}

void PhysicsWorld::setFreezeRotation(BodyId id, AxisFlags frozen) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("setFreezeRotation")) return;
  BodyRecord* b = w.body(id, "setFreezeRotation");
  if (!b) return;
  b->def.freezeRotation = frozen;
  w.applyBodySettings(*b);
  // Removes the spin about newly frozen axes, for the same reason as in setFreezePosition.
  b->rigid->setAngularVelocity(b->rigid->getAngularVelocity() * axisFactors(frozen));
}

AxisFlags PhysicsWorld::freezeRotation(BodyId id) const {
  const BodyRecord* b = impl_->body(id, "freezeRotation");
  return b ? b->def.freezeRotation : AxisFlags{};
}

void PhysicsWorld::setAllowSleep(BodyId id, bool allow) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("setAllowSleep")) return;
  BodyRecord* b = w.body(id, "setAllowSleep");
  if (!b) return;
  b->def.allowSleep = allow;
  w.applyBodySettings(*b);
}

void PhysicsWorld::setContinuousCollision(BodyId id, bool enabled) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("setContinuousCollision")) return;
  BodyRecord* b = w.body(id, "setContinuousCollision");
  if (!b) return;
  b->def.continuousCollision = enabled;
  w.rebuildBody(*b);
}

bool PhysicsWorld::isSleeping(BodyId id) const {
  const BodyRecord* b = impl_->body(id, "isSleeping");
  // A disabled body does not count as sleeping, whatever state Bullet last gave it.
  return b && b->inWorld && b->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::wakeUp(BodyId id) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("wakeUp")) return;
  BodyRecord* b = w.body(id, "wakeUp");
  if (b) b->rigid->activate(true);
}

void PhysicsWorld::putToSleep(BodyId id) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("putToSleep")) return;
  BodyRecord* b = w.body(id, "putToSleep");
  if (!b || b->kinematic() || !b->def.allowSleep) return;
  // The velocities are cleared first, or the body would carry on with them when something wakes
  // it.
  b->rigid->setLinearVelocity(btVector3(0, 0, 0));
  b->rigid->setAngularVelocity(btVector3(0, 0, 0));
  b->rigid->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::setBodyUserData(BodyId id, UserData data) {
  // Not refused during a step, because this changes only the record and nothing Bullet works with.
  if (BodyRecord* b = impl_->body(id, "setBodyUserData")) b->def.userData = data;
}

UserData PhysicsWorld::bodyUserData(BodyId id) const {
  const BodyRecord* b = impl_->body(id, "bodyUserData");
  return b ? b->def.userData : UserData{};
}

// --- Colliders ---

ColliderId PhysicsWorld::createCollider(const ColliderDef& def, BodyId bodyId) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("createCollider")) return {};
  BodyRecord* b = nullptr;
  // An empty handle asks for a standalone, static collider. A handle that is given but no longer
  // valid fails instead of quietly making a static one.
  if (!bodyId.empty()) {
    b = w.body(bodyId, "createCollider");
    if (!b) return {};
  }
  Pose pose;
  if (!usablePose(def.pose, pose, "createCollider")) pose = {};
  ColliderRecord* c = w.colliders.create();
  c->world = impl_.get();
  c->body = b;
  c->def = def;
  c->def.pose = pose;
  c->def.shape = checkedShape(def.shape, "createCollider");
  c->def.material = checkedMaterial(def.material, "createCollider");
  c->def.layer = checkedLayer(def.layer, "createCollider");
  // Built from the checked shape, not the caller's. The user pointer leads from a Bullet shape
  // back to its record, so each new shape has to be given it again.
  c->shape = makeBulletShape(c->def.shape);
  c->shape->setUserPointer(c);
  // A solid collider on a body becomes part of the body's own shape, which means a rebuild. A
  // trigger on a body, or a collider without one, gets a Bullet object of its own.
  if (b) {
    b->colliders.push_back(c);
    if (c->def.isTrigger)
      w.syncOwnObject(*c);
    else
      w.rebuildBody(*b);
  } else {
    w.syncOwnObject(*c);
  }
  return c->id;
}

void PhysicsWorld::destroyCollider(ColliderId id) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("destroyCollider")) return;
  // Passing true has the owning body rebuilt without this collider; destroyBody passes false
  // because its body is going away as well.
  if (ColliderRecord* c = w.collider(id, "destroyCollider")) w.destroyColliderRecord(*c, true);
}

bool PhysicsWorld::isValid(ColliderId collider) const {
  return impl_->colliders.get(collider) != nullptr;
}

namespace {

// Takes a collider out of Bullet, lets change() edit its definition, and puts it back as the
// new definition asks. Used for every change that can alter how the collider is realised.
template <class F>
void rebuildCollider(PhysicsWorld::Impl& w, ColliderRecord& c, F&& change) {
  // The object is taken out while the old definition still describes it. ownsObject() is asked
  // only after change(), since the edit may turn an own object into a part of the body's shape or
  // the reverse.
  w.removeOwnObject(c);
  change();
  if (c.ownsObject()) w.syncOwnObject(c);
  if (c.body) w.rebuildBody(*c.body);
}

}  // namespace

void PhysicsWorld::setColliderEnabled(ColliderId id, bool enabled) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("setColliderEnabled")) return;
  ColliderRecord* c = w.collider(id, "setColliderEnabled");
  if (!c || c->def.enabled == enabled) return;
  // Overlaps are ended only when disabling, and before the collider leaves the world. Enabling has
  // none to end, and the next step finds the new ones.
  if (!enabled) w.endOverlaps(*c);
  rebuildCollider(w, *c, [&] { c->def.enabled = enabled; });
}

bool PhysicsWorld::isColliderEnabled(ColliderId id) const {
  const ColliderRecord* c = impl_->collider(id, "isColliderEnabled");
  return c && c->def.enabled;
}

void PhysicsWorld::setColliderShape(ColliderId id, const Shape& shape) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("setColliderShape")) return;
  ColliderRecord* c = w.collider(id, "setColliderShape");
  if (!c) return;
  Shape s = checkedShape(shape, "setColliderShape");
  // Overlaps carry on: the next step finds the pairs of the new shape and reports stays.
  std::unique_ptr<btCollisionShape> old;
  rebuildCollider(w, *c, [&] {
    c->def.shape = s;
    old = std::move(c->shape);
    c->shape = makeBulletShape(s);
    c->shape->setUserPointer(c);
    // An own object can outlast its removal from the world, and it must point to the new shape
    // before it is put back.
    if (c->object) c->object->setCollisionShape(c->shape.get());
  });
  // old dies here, after the body's shape stopped using it.
}

Shape PhysicsWorld::colliderShape(ColliderId id) const {
  const ColliderRecord* c = impl_->collider(id, "colliderShape");
  return c ? c->def.shape : Shape{};
}

void PhysicsWorld::setColliderPose(ColliderId id, const Pose& pose) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("setColliderPose")) return;
  ColliderRecord* c = w.collider(id, "setColliderPose");
  Pose p;
  if (!c || !usablePose(pose, p, "setColliderPose")) return;
  c->def.pose = p;
  // A standalone collider or a trigger is moved directly. When ownsObject() is false the collider
  // is solid and on a body, so c->body is not null below.
  if (c->ownsObject()) {
    w.placeOwnObject(*c);
    return;
  }
  // A solid collider on a body: the body's shape (direct or compound) depends on the pose.
  w.rebuildBody(*c->body);
}

Pose PhysicsWorld::colliderPose(ColliderId id) const {
  const ColliderRecord* c = impl_->collider(id, "colliderPose");
  return c ? c->def.pose : Pose{};
}

Pose PhysicsWorld::colliderWorldPose(ColliderId id) const {
  const ColliderRecord* c = impl_->collider(id, "colliderWorldPose");
  if (!c) return {};
  if (!c->body) return c->def.pose;
  // The stored pose is relative to the body: with an unrotated body at (1, 0, 0) and a collider at
  // (0, 2, 0), the result is (1, 2, 0).
  return toPose(c->body->rigid->getWorldTransform() * toBt(c->def.pose));
}

void PhysicsWorld::setColliderMaterial(ColliderId id, const PhysicsMaterial& material) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("setColliderMaterial")) return;
  ColliderRecord* c = w.collider(id, "setColliderMaterial");
  if (!c) return;
  c->def.material = checkedMaterial(material, "setColliderMaterial");
  // An own object takes the new values in place; a solid collider on a body has none, so its body
  // is rebuilt below.
  if (c->object) {
    c->object->setFriction(c->def.material.friction);
    c->object->setRestitution(c->def.material.bounciness);
  }
  if (c->body && !c->def.isTrigger) w.rebuildBody(*c->body);
}

PhysicsMaterial PhysicsWorld::colliderMaterial(ColliderId id) const {
  const ColliderRecord* c = impl_->collider(id, "colliderMaterial");
  return c ? c->def.material : PhysicsMaterial{};
}

void PhysicsWorld::setColliderLayer(ColliderId id, int layer) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("setColliderLayer")) return;
  ColliderRecord* c = w.collider(id, "setColliderLayer");
  if (!c) return;
  // Checked before the comparison, so a bad layer given to a collider already on layer 0 ends as
  // no change.
  layer = checkedLayer(layer, "setColliderLayer");
  if (c->def.layer == layer) return;
  c->def.layer = layer;
  if (c->ownsObject()) {
    w.refreshObjectInfo(*c);
    // Only an object that is in the world has a broadphase proxy to refresh.
    if (c->inWorld) w.refreshProxy(*c->object);
  } else {
    w.rebuildBody(*c->body);
  }
}

int PhysicsWorld::colliderLayer(ColliderId id) const {
  const ColliderRecord* c = impl_->collider(id, "colliderLayer");
  return c ? c->def.layer : 0;
}

void PhysicsWorld::setColliderTrigger(ColliderId id, bool isTrigger) {
  Impl& w = *impl_;
  if (w.refuseWhileLocked("setColliderTrigger")) return;
  ColliderRecord* c = w.collider(id, "setColliderTrigger");
  if (!c || c->def.isTrigger == isTrigger) return;
  // Trigger overlaps and contacts are different notices: end the old kind.
  w.endOverlaps(*c);
  rebuildCollider(w, *c, [&] {
    c->def.isTrigger = isTrigger;
    // Tested after the flag has changed. A standalone collider keeps its object either way, while
    // a trigger on a body that turns solid gives it up; by then the object is already out of the
    // world.
    if (!c->ownsObject()) c->object.reset();  // now part of the body's shape
  });
}

bool PhysicsWorld::isColliderTrigger(ColliderId id) const {
  const ColliderRecord* c = impl_->collider(id, "isColliderTrigger");
  return c && c->def.isTrigger;
}

void PhysicsWorld::setColliderUserData(ColliderId id, UserData data) {
  if (ColliderRecord* c = impl_->collider(id, "setColliderUserData")) c->def.userData = data;
}

UserData PhysicsWorld::colliderUserData(ColliderId id) const {
  const ColliderRecord* c = impl_->collider(id, "colliderUserData");
  return c ? c->def.userData : UserData{};
}

BodyId PhysicsWorld::colliderBody(ColliderId id) const {
  const ColliderRecord* c = impl_->collider(id, "colliderBody");
  // The result is empty for a static collider as well as for an unknown handle.
  return c && c->body ? c->body->id : BodyId{};
}

// A view of the vector that the next accepted step clears and refills, so a caller that needs
// notices for longer must copy them.
std::span<const Notice> PhysicsWorld::notices() const {
  return impl_->notices;
}
// Notices refer to this list by firstPoint and pointCount, so the two belong to the same step and
// should be read together.
std::span<const ContactPoint> PhysicsWorld::contactPoints() const {
  return impl_->points;
}

}  // namespace engine::physics
