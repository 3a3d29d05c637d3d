#include "engine/physics/components2d/Collider2D.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/components2d/PhysicsScene2D.h"
#include "engine/physics/components2d/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rigidbody2D* Collider2D::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    for (Rigidbody2D* b : t->sceneObject().getComponents<Rigidbody2D>()) {
      if (b->isActiveAndEnabled()) return b;
    }
  }
  return nullptr;
}

void Collider2D::onEnable() {
  if (Scene* s = sceneObject().scene()) PhysicsScene2D::of(*s).add(*this);
}

void Collider2D::onDisable() {
  if (scene_) scene_->remove(*this);
}

Vec2 Collider2D::absScale() const {
  const Vec3 s = transform().lossyScale();
  return {std::abs(s.x), std::abs(s.y)};
}

physics::Shape2D BoxCollider2D::shape() const {
  const Vec2 s = absScale();
  return physics::Shape2D::box({size.x * s.x, size.y * s.y}, {offset.x * s.x, offset.y * s.y});
}

physics::Shape2D CircleCollider2D::shape() const {
  const Vec2 s = absScale();
  return physics::Shape2D::circle(radius * std::max(s.x, s.y), {offset.x * s.x, offset.y * s.y});
}

void Collider2D::reflect(TypeRegistry& r) {
  r.type<Collider2D, Component>("engine.Collider2D")
      .field<&Collider2D::isTrigger>("isTrigger")
      .field<&Collider2D::offset>("offset")
      .field<&Collider2D::density>("density")
      .field<&Collider2D::friction>("friction")
      .field<&Collider2D::bounciness>("bounciness");
  r.type<BoxCollider2D, Collider2D>("engine.BoxCollider2D").field<&BoxCollider2D::size>("size");
  r.type<CircleCollider2D, Collider2D>("engine.CircleCollider2D")
      .field<&CircleCollider2D::radius>("radius");
}

}  // namespace engine
