// Drive joints: applied by PhysicsWorld before each Bullet step, as velocity changes on the
// bodies (Bullet then adds gravity and contacts and integrates).
#include "engine/physics/DriveJoint.h"

#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/DriveSolver.h"
#include "engine/physics/internal/WorldImpl.h"

#include <cmath>
#include <spdlog/spdlog.h>

namespace engine::physics {

using namespace detail;

namespace {

bool anyDrive(const Drive& d) {
  return d.spring.x > 0 || d.spring.y > 0 || d.spring.z > 0 || d.damper.x > 0 || d.damper.y > 0 ||
         d.damper.z > 0;
}

// Negative or non-finite springs and dampers become 0; a bad maximum becomes unlimited.
Drive sanitizeDrive(const Drive& d, const char* what) {
  auto gain = [&](float v) {
    if (std::isfinite(v) && v >= 0) return v;
    spdlog::warn("physics: {}: drive gains must be finite and >= 0; using 0", what);
    return 0.f;
  };
  auto limit = [&](float v) {
    if (v >= 0) return v;  // infinity allowed
    spdlog::warn("physics: {}: drive maximum must be >= 0; using no limit", what);
    return std::numeric_limits<float>::infinity();
  };
  return {{gain(d.spring.x), gain(d.spring.y), gain(d.spring.z)},
          {gain(d.damper.x), gain(d.damper.y), gain(d.damper.z)},
          {limit(d.maxForce.x), limit(d.maxForce.y), limit(d.maxForce.z)}};
}

// Velocity of the body over the coming step: a kinematic body's comes from its pending move.
btVector3 comingVelocity(const BodyRecord& b, float dt) {
  if (!b.kinematic()) return b.rigid->getLinearVelocity();
  return (b.rigid->getWorldTransform().getOrigin() -
          b.rigid->getInterpolationWorldTransform().getOrigin()) /
         dt;
}

float component(const Vec3& v, int i) {
  return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

}  // namespace

void PhysicsWorld::Impl::applyDrives(float dt) {
  joints.forEach([&](JointRecord& j) { applyDrive(j, dt); });
}

void PhysicsWorld::Impl::applyDrive(JointRecord& joint, float dt) {
  const DriveJointDef& def = joint.def;
  BodyRecord* b = bodies.get(def.body);
  if (!b || !b->inWorld || b->kinematic()) return;
  BodyRecord* c = nullptr;
  if (!def.connectedBody.empty()) {
    c = bodies.get(def.connectedBody);
    if (!c || !c->inWorld) return;
  }
  btRigidBody& rb = *b->rigid;
  btRigidBody* rc = c ? c->rigid.get() : nullptr;
  const bool reacts = c && !c->kinematic();  // the connected side feels the reaction

  btVector3 target = toBt(def.connectedAnchor);
  btVector3 targetVelocity(0, 0, 0);
  btQuaternion targetRotation = toBt(joint.targetRotation);
  btVector3 targetSpin(0, 0, 0);
  if (c) {
    // The backward-Euler solve wants the target where it stands at the start of the step and
    // its velocity over the step. A kinematic body's pending move is already in its world
    // transform; its start pose is the interpolation transform.
    const btTransform& t =
        c->kinematic() ? rc->getInterpolationWorldTransform() : rc->getWorldTransform();
    btVector3 arm = t.getBasis() * target;
    target = t.getOrigin() + arm;
    targetVelocity = comingVelocity(*c, dt) + rc->getAngularVelocity().cross(arm);
    targetRotation = t.getRotation() * targetRotation;
    targetSpin = rc->getAngularVelocity();
  }

  bool pulled = false;
  if (anyDrive(def.linear)) {
    const btScalar wb = rb.getInvMass();
    const btScalar wc = reacts ? rc->getInvMass() : 0;
    const btVector3 error = target - rb.getWorldTransform().getOrigin();
    const btVector3 relative = rb.getLinearVelocity() - targetVelocity;
    btVector3 impulse(0, 0, 0);
    for (int i = 0; i < 3; ++i)
      impulse[i] = driveImpulse(error[i], relative[i], wb + wc, dt, component(def.linear.spring, i),
                                component(def.linear.damper, i), component(def.linear.maxForce, i));
    if (!impulse.fuzzyZero()) {
      pulled = true;
      rb.setLinearVelocity(rb.getLinearVelocity() + impulse * wb * rb.getLinearFactor());
      if (reacts)
        rc->setLinearVelocity(rc->getLinearVelocity() - impulse * wc * rc->getLinearFactor());
    }
  }

  if (anyDrive(def.angular)) {
    // Error as a rotation vector (world axes) from the current rotation to the target, the
    // short way round. Each world axis is driven on its own with the diagonal of the inverse
    // inertia, which keeps every axis implicit and so stable.
    btQuaternion delta = targetRotation * rb.getOrientation().inverse();
    if (delta.w() < 0) delta = -delta;
    btVector3 axis(delta.x(), delta.y(), delta.z());
    const btScalar s = axis.length();
    const btVector3 error = s > 1e-9f ? axis * (2 * std::atan2(s, delta.w()) / s) : axis * 2;
    const btVector3 relative = rb.getAngularVelocity() - targetSpin;
    const btMatrix3x3& ib = rb.getInvInertiaTensorWorld();
    btVector3 impulse(0, 0, 0), spinB(0, 0, 0), spinC(0, 0, 0);
    for (int i = 0; i < 3; ++i) {
      const btScalar wb = ib[i][i];
      const btScalar wc = reacts ? rc->getInvInertiaTensorWorld()[i][i] : 0;
      impulse[i] =
          driveImpulse(error[i], relative[i], wb + wc, dt, component(def.angular.spring, i),
                       component(def.angular.damper, i), component(def.angular.maxForce, i));
      spinB[i] = impulse[i] * wb;
      spinC[i] = impulse[i] * wc;
    }
    if (!impulse.fuzzyZero()) {
      pulled = true;
      rb.setAngularVelocity(rb.getAngularVelocity() + spinB * rb.getAngularFactor());
      if (reacts) rc->setAngularVelocity(rc->getAngularVelocity() - spinC * rc->getAngularFactor());
    }
  }

  if (pulled) {
    rb.activate(true);
    if (reacts) rc->activate(true);
  }
}

JointId PhysicsWorld::createDriveJoint(const DriveJointDef& def) {
  if (impl_->refuseWhileLocked("createDriveJoint")) return {};
  BodyRecord* b = impl_->body(def.body, "createDriveJoint");
  if (!b) return {};
  BodyRecord* c = nullptr;
  if (!def.connectedBody.empty()) {
    c = impl_->body(def.connectedBody, "createDriveJoint (connected body)");
    if (!c) return {};
    if (c == b) {
      spdlog::warn("physics: createDriveJoint: a body cannot be connected to itself");
      return {};
    }
  }
  if (!isFinite(def.connectedAnchor)) {
    spdlog::warn("physics: createDriveJoint: non-finite anchor");
    return {};
  }
  JointRecord* j = impl_->joints.create();
  j->def = def;
  j->def.linear = sanitizeDrive(def.linear, "createDriveJoint");
  j->def.angular = sanitizeDrive(def.angular, "createDriveJoint");
  // Hold the rotation the body has now, relative to the connected body or the world.
  btQuaternion own = b->rigid->getOrientation();
  j->targetRotation = toQuat(c ? c->rigid->getOrientation().inverse() * own : own);
  return j->id;
}

void PhysicsWorld::destroyJoint(JointId joint) {
  if (impl_->refuseWhileLocked("destroyJoint")) return;
  if (!impl_->joint(joint, "destroyJoint")) return;
  impl_->joints.destroy(joint);
}

bool PhysicsWorld::isValid(JointId joint) const {
  return impl_->joints.get(joint) != nullptr;
}

void PhysicsWorld::setJointAnchor(JointId joint, Vec3 anchor) {
  if (impl_->refuseWhileLocked("setJointAnchor")) return;
  JointRecord* j = impl_->joint(joint, "setJointAnchor");
  if (!j) return;
  if (!isFinite(anchor)) {
    spdlog::warn("physics: setJointAnchor: non-finite anchor ignored");
    return;
  }
  j->def.connectedAnchor = anchor;
}

void PhysicsWorld::setJointDrives(JointId joint, const Drive& linear, const Drive& angular) {
  if (impl_->refuseWhileLocked("setJointDrives")) return;
  JointRecord* j = impl_->joint(joint, "setJointDrives");
  if (!j) return;
  j->def.linear = sanitizeDrive(linear, "setJointDrives");
  j->def.angular = sanitizeDrive(angular, "setJointDrives");
}

void PhysicsWorld::setJointTargetRotation(JointId joint, Quat rotation) {
  if (impl_->refuseWhileLocked("setJointTargetRotation")) return;
  JointRecord* j = impl_->joint(joint, "setJointTargetRotation");
  if (!j) return;
  if (!isUsableRotation(rotation)) {
    spdlog::warn("physics: setJointTargetRotation: unusable rotation ignored");
    return;
  }
  j->targetRotation = rotation.normalized();
}

}  // namespace engine::physics
