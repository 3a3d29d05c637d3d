// 2D colliders: a shape in the x-y plane of a scene object, attached to the nearest enabled
// Rigidbody2D on the object or a parent, or static without one. The object's layer is the
// collider's layer; the object's scale applies to the shape.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"
#include "engine/physics/PhysicsWorld2D.h"

#include <utility>

namespace engine {

class PhysicsScene2D;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vec2 offset;  // the shape's centre in the object's frame, before scaling
  float density = 1;
  float friction = 0.4f;
  float bounciness = 0;

  Rigidbody2D* attachedRigidbody() const;
  // The shape in the object's own frame, scale applied (offset included).
  virtual physics::Shape2D shape() const = 0;
  // The world-space box around the shape in the xy plane, as (min, max).
  std::pair<Vec2, Vec2> bounds() const;

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeRegistry& r);

 protected:
  Vec2 absScale() const;

 private:
  friend class PhysicsScene2D;
  template <class, class, class>
  friend class PhysicsSceneBase;
  PhysicsScene2D* scene_ = nullptr;
  physics::Collider2DId collider_;
  physics::Body2DId ownBody_;       // the static body of a collider without a Rigidbody2D
  Rigidbody2D* body_ = nullptr;     // the body it is attached to, if any
  std::uint32_t syncedPose_ = ~0u;  // the transform's pose version it last matched
  Vec2 bodyOffset_;  // where it sits on a body on another object, in the body's frame
  float bodyAngle_ = 0;
  int layer_ = 0;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  physics::Shape2D shape() const override;
  static void reflect(TypeRegistry& r);
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  physics::Shape2D shape() const override;
  static void reflect(TypeRegistry& r);
};

}  // namespace engine
