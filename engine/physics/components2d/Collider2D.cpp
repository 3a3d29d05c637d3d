/*
 * Turns a 2D collider's settings and its object's scale into a shape, finds the body it belongs to
 * and registers it with the scene's 2D physics. Since shape() already includes the scale, bounds()
 * and PhysicsScene2D only add position and rotation.
 */
#include "engine/physics/components2d/Collider2D.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/components2d/PhysicsScene2D.h"
#include "engine/physics/components2d/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // The search starts at the collider's own object, and a disabled body is passed over, so an
  // enabled one further up can take the collider.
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
  // A mirrored object keeps positive sizes: scale (-2, 3) gives (2, 3).
  return {std::abs(s.x), std::abs(s.y)};
}

std::pair<Vec2, Vec2> Collider2D::bounds() const {
  const physics::Shape2D s = shape();
  const Transform& t = transform();
  const Vec3 right = t.rotation() * Vec3::right();
  const float turn = std::atan2(right.y, right.x);
  const auto toWorld = [&](Vec2 local) {
    const float c = std::cos(turn), n = std::sin(turn);
    const Vec3 p = t.position();
    return Vec2{p.x + c * local.x - n * local.y, p.y + n * local.x + c * local.y};
  };
  if (s.type == physics::ShapeType2D::Circle) {
    const Vec2 centre = toWorld(s.offset);
    return {{centre.x - s.radius, centre.y - s.radius}, {centre.x + s.radius, centre.y + s.radius}};
  }
  Vec2 lo{0, 0}, hi{0, 0};
  for (int corner = 0; corner < 4; ++corner) {
    // Bit 0 of corner picks the x side and bit 1 the y side, so corner 2 is (-x/2, +y/2).
    const Vec2 half{corner & 1 ? s.size.x / 2 : -s.size.x / 2,
                    corner & 2 ? s.size.y / 2 : -s.size.y / 2};
    const float c = std::cos(s.angle), n = std::sin(s.angle);
    const Vec2 p =
        toWorld({s.offset.x + c * half.x - n * half.y, s.offset.y + n * half.x + c * half.y});
    // The first corner seeds both limits; starting from zero would stretch the box to the world
    // origin.
    lo = corner == 0 ? p : Vec2{std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = corner == 0 ? p : Vec2{std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo, hi};
}

physics::Shape2D BoxCollider2D::shape() const {
  const Vec2 s = absScale();
  return physics::Shape2D::box({size.x * s.x, size.y * s.y}, {offset.x * s.x, offset.y * s.y});
}

physics::Shape2D CircleCollider2D::shape() const {
  const Vec2 s = absScale();
  // A circle cannot stretch, so the larger axis sets its radius: 0.5 at scale (2, 3) becomes 1.5.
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
