// A 2D rigid body on a scene object, moved by its scene's 2D world in the plane of x and y. After
// each step the world writes the body's position (x, y; z is kept) and its turn about z back to
// the transform. Moving the transform teleports the body.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

class PhysicsScene2D;

enum class RigidbodyType2D : std::int32_t { Dynamic = 0, Kinematic = 1, Static = 2 };

enum class ForceMode2D : std::int32_t {
  Force = 0,    // over the next step: dv = f / m * dt
  Impulse = 1,  // at once: dv = j / m
};

class Rigidbody2D : public Component {
 public:
  // Configuration (content fields).
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float gravityScale = 1;
  float drag = 0;  // Box2D damping: v /= 1 + drag * dt per step
  float angularDrag = 0.05f;
  bool freezeRotation = false;

  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  Vec2 position() const;
  // The mass Box2D gives the body: density times area summed over its colliders (1 with none).
  float mass() const;
  void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeRegistry& r);

 private:
  friend class PhysicsScene2D;
  template <class, class, class>
  friend class PhysicsSceneBase;
  physics::Body2DDef definition() const;
  PhysicsScene2D* scene_ = nullptr;
  physics::Body2DId body_;
  std::uint32_t syncedPose_ = ~0u;  // the transform's pose version the body last matched
  Vec2 writtenPosition_;            // pose last written to the transform
  float writtenAngle_ = 0;
  Vec2 stepStartVelocity_;  // for the relative velocity of this step's notices
};

}  // namespace engine
