// A rigid body on a scene object: moved by the physics world, which writes its pose back to the
// transform after each step. Moving the transform teleports the body (a kinematic body is moved
// instead, pushing dynamic ones on the way).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsScene;

using physics::ForceMode;

class Rigidbody : public Component {
 public:
  // Configuration (content fields).
  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
  bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;
  bool continuousCollision = false;

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 v);
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // Kinematic bodies travel to the position during the next step; others are teleported.
  void movePosition(Vec3 position);
  void moveRotation(Quat rotation);
  Vec3 position() const;

  void setMass(float m);
  void setDrag(float d);
  void setKinematic(bool kinematic);
  void setUseGravity(bool use);
  bool isSleeping() const;
  void wakeUp();
  void sleep();

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeRegistry& r);

 private:
  friend class PhysicsScene;
  template <class, class, class>
  friend class PhysicsSceneBase;
  physics::BodyDef definition() const;
  PhysicsScene* scene_ = nullptr;
  physics::BodyId body_;
  std::uint32_t syncedPose_ = ~0u;  // the transform's pose version the body last matched
};

}  // namespace engine
