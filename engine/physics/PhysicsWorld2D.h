// A small 2D physics world (Box2D behind it): static, dynamic and kinematic bodies, box and
// circle colliders, triggers, 32 layers, and begin/end notices buffered like the 3D world's.
// As in Box2D, two colliders meet only when at least one of their bodies is dynamic.
//
// Notices: step() fills notices(); they stay valid until the next step(). Destroying or
// disabling something that touches ends its contacts: the exits come with the next step's
// notices. Misuse (stale handle, call while stepping, bad numbers) logs and does nothing.
#pragma once

#include "engine/math/Vec.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>

namespace engine::physics {

using Body2DId = Handle<struct Body2DTag>;
using Collider2DId = Handle<struct Collider2DTag>;

enum class BodyType2D : std::uint8_t { Static, Dynamic, Kinematic };

struct Body2DDef {
  BodyType2D type = BodyType2D::Dynamic;
  Vec2 position;
  float angle = 0;  // radians
  Vec2 velocity;
  float angularVelocity = 0;
  float gravityScale = 1;
  float drag = 0, angularDrag = 0;  // Box2D damping: v /= 1 + drag * dt per step
  bool fixedRotation = false;
  bool allowSleep = true;
  bool enabled = true;
  UserData userData;
};

enum class ShapeType2D : std::uint8_t { Box, Circle };

struct Shape2D {
  ShapeType2D type = ShapeType2D::Box;
  Vec2 size{1, 1};      // box: full extents
  float radius = 0.5f;  // circle
  Vec2 offset;          // centre in the body's frame
  float angle = 0;      // box rotation in the body's frame, radians

  static constexpr Shape2D box(Vec2 size, Vec2 offset = {}, float angle = 0) {
    return {ShapeType2D::Box, size, 0.5f, offset, angle};
  }
  static constexpr Shape2D circle(float radius, Vec2 offset = {}) {
    return {ShapeType2D::Circle, {1, 1}, radius, offset, 0};
  }
};

struct Collider2DDef {
  Shape2D shape;
  float density = 1;
  float friction = 0.4f;
  float bounciness = 0;
  bool isTrigger = false;
  int layer = 0;  // 0..31
  UserData userData;
};

enum class Notice2DType : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

struct Collider2DRef {
  Collider2DId collider;
  Body2DId body;
  UserData colliderData;
  UserData bodyData;
};

struct Notice2D {
  Notice2DType type = Notice2DType::TriggerEnter;
  // Trigger notices: a is the trigger (the lower handle when both are). Collision notices: a has
  // the lower handle.
  Collider2DRef a, b;
  // Collision enter only: unit normal from b towards a, and up to two contact points.
  Vec2 normal;
  Vec2 points[2];
  std::uint8_t pointCount = 0;
};

class PhysicsWorld2D {
 public:
  explicit PhysicsWorld2D(Vec2 gravity = {0, -9.81f});
  ~PhysicsWorld2D();
  PhysicsWorld2D(PhysicsWorld2D&&) noexcept;
  PhysicsWorld2D& operator=(PhysicsWorld2D&&) noexcept;
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  void step(float dt, int velocityIterations = 8, int positionIterations = 3);
  bool isLocked() const;

  void setGravity(Vec2 gravity);
  Vec2 gravity() const;
  void setLayersCollide(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;

  Body2DId createBody(const Body2DDef& def);
  // Also destroys its colliders.
  void destroyBody(Body2DId body);
  bool isValid(Body2DId body) const;
  void setBodyEnabled(Body2DId body, bool enabled);
  Vec2 position(Body2DId body) const;
  float angle(Body2DId body) const;
  // Teleport.
  void setTransform(Body2DId body, Vec2 position, float angle);
  Vec2 velocity(Body2DId body) const;
  void setVelocity(Body2DId body, Vec2 velocity);
  UserData bodyUserData(Body2DId body) const;

  Collider2DId createCollider(const Collider2DDef& def, Body2DId body);
  void destroyCollider(Collider2DId collider);
  bool isValid(Collider2DId collider) const;
  UserData colliderUserData(Collider2DId collider) const;
  Body2DId colliderBody(Collider2DId collider) const;
  // World-space bounds of the collider, as (min, max).
  std::pair<Vec2, Vec2> colliderBounds(Collider2DId collider) const;

  std::span<const Notice2D> notices() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
