// A 3D physics world: rigid bodies, colliders, layers, drive joints, ray casts and buffered
// trigger and collision notices. One per scene; the caller steps it one fixed step at a time.
//
// Everything is addressed by handles (PhysicsWorld knows nothing of scene objects) and carries
// opaque user data. Misuse at run time (stale handle, non-finite numbers, a call while the world
// steps) logs a warning and does nothing or returns a neutral value; nothing throws.
//
// Notices: step() fills notices() and contactPoints(); both stay valid and unchanged until the
// next step(), whatever the caller does to the world meanwhile. They are per collider pair (two
// colliders of one body touching the same wall are two pairs), in handle order. A sleeping body
// keeps its overlaps and goes on receiving stays. Disabling or destroying a collider or body
// ends its overlaps: the exit notices come first among the next step's notices.
//
// The same inputs in the same order give the same results, bit for bit.
#pragma once

#include "engine/physics/DriveJoint.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/Notice.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Raycast.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine::physics {

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const WorldSettings& settings = {});
  ~PhysicsWorld();
  PhysicsWorld(PhysicsWorld&&) noexcept;
  PhysicsWorld& operator=(PhysicsWorld&&) noexcept;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Advances by dt seconds (finite, > 0): pending forces and kinematic moves apply, drives pull,
  // the simulation runs, then notices() holds this step's notices.
  void step(float dt);
  // True only inside step(); every mutating call made then is refused.
  bool isLocked() const;
  std::uint64_t stepCount() const;

  void setGravity(Vec3 gravity);
  Vec3 gravity() const;

  // Layer pairs that collide (solid contacts, trigger overlaps). Default: all.
  void setLayersCollide(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;
  void setLayerMatrix(const LayerMatrix& matrix);
  const LayerMatrix& layerMatrix() const;

  // --- Bodies ---
  BodyId createBody(const BodyDef& def);
  // Also destroys its colliders and the joints that use it.
  void destroyBody(BodyId body);
  bool isValid(BodyId body) const;

  void setBodyEnabled(BodyId body, bool enabled);
  bool isBodyEnabled(BodyId body) const;
  // Switching to dynamic clears the velocities the body had while kinematic.
  void setBodyType(BodyId body, BodyType type);
  BodyType bodyType(BodyId body) const;

  Pose bodyPose(BodyId body) const;
  // Teleport: puts the body there at once, keeps its velocity, wakes it.
  void setBodyPose(BodyId body, const Pose& pose);
  // Kinematic bodies: reach this pose during the next step, moving (and pushing) on the way.
  // Other bodies: the same as setBodyPose.
  void moveKinematic(BodyId body, const Pose& target);

  Vec3 velocity(BodyId body) const;
  void setVelocity(BodyId body, Vec3 velocity);
  Vec3 angularVelocity(BodyId body) const;
  void setAngularVelocity(BodyId body, Vec3 radiansPerSecond);
  // Applied during the next step; accumulates until then. Ignored by kinematic bodies.
  void addForce(BodyId body, Vec3 force, ForceMode mode = ForceMode::Force);
  void addTorque(BodyId body, Vec3 torque, ForceMode mode = ForceMode::Force);

  void setMass(BodyId body, float mass);
  float mass(BodyId body) const;
  void setDrag(BodyId body, float drag);
  float drag(BodyId body) const;
  void setAngularDrag(BodyId body, float angularDrag);
  float angularDrag(BodyId body) const;
  void setUseGravity(BodyId body, bool useGravity);
  bool useGravity(BodyId body) const;
  void setFreezePosition(BodyId body, AxisFlags frozen);
  AxisFlags freezePosition(BodyId body) const;
  void setFreezeRotation(BodyId body, AxisFlags frozen);
  AxisFlags freezeRotation(BodyId body) const;
  void setAllowSleep(BodyId body, bool allow);
  void setContinuousCollision(BodyId body, bool enabled);

  bool isSleeping(BodyId body) const;
  void wakeUp(BodyId body);
  void putToSleep(BodyId body);

  void setBodyUserData(BodyId body, UserData data);
  UserData bodyUserData(BodyId body) const;

  // --- Colliders ---
  // On body, or static (in the world frame) when body is empty. A stale body gives an empty id.
  ColliderId createCollider(const ColliderDef& def, BodyId body = {});
  void destroyCollider(ColliderId collider);
  bool isValid(ColliderId collider) const;

  void setColliderEnabled(ColliderId collider, bool enabled);
  bool isColliderEnabled(ColliderId collider) const;
  void setColliderShape(ColliderId collider, const Shape& shape);
  Shape colliderShape(ColliderId collider) const;
  // Relative to the body, or the world pose for a static collider (teleports it).
  void setColliderPose(ColliderId collider, const Pose& pose);
  Pose colliderPose(ColliderId collider) const;
  Pose colliderWorldPose(ColliderId collider) const;
  void setColliderMaterial(ColliderId collider, const PhysicsMaterial& material);
  PhysicsMaterial colliderMaterial(ColliderId collider) const;
  void setColliderLayer(ColliderId collider, int layer);
  int colliderLayer(ColliderId collider) const;
  void setColliderTrigger(ColliderId collider, bool isTrigger);
  bool isColliderTrigger(ColliderId collider) const;
  void setColliderUserData(ColliderId collider, UserData data);
  UserData colliderUserData(ColliderId collider) const;
  BodyId colliderBody(ColliderId collider) const;

  // --- Drive joints ---
  JointId createDriveJoint(const DriveJointDef& def);
  void destroyJoint(JointId joint);
  bool isValid(JointId joint) const;
  // Moves the attachment: the world point, or the anchor on the connected body.
  void setJointAnchor(JointId joint, Vec3 anchor);
  void setJointDrives(JointId joint, const Drive& linear, const Drive& angular);
  // The rotation the angular drive holds, relative to the connected body or the world.
  void setJointTargetRotation(JointId joint, Quat rotation);

  // --- Queries ---
  std::optional<RaycastHit> raycast(const RaycastQuery& query) const;
  // Every collider the ray crosses, nearest first, into out (cleared first). Returns the count.
  std::size_t raycastAll(const RaycastQuery& query, std::vector<RaycastHit>& out) const;

  std::span<const Notice> notices() const;
  std::span<const ContactPoint> contactPoints() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
