/*
 * Ties collider components to their scene's physics and turns their authored sizes into
 * world-space shapes. Enabling a collider hands it to the PhysicsScene of its object's scene, and
 * disabling it takes it out again through the stored scene_. Each shape() reads the transform's
 * scale afresh, so its result changes with the scale and is not cached here.
 */
#include "engine/physics/components/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/components/PhysicsScene.h"
#include "engine/physics/components/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The walk starts at the collider's own object, so a body there wins over one on a parent. A
// disabled body is passed over and the search goes on upwards.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    for (Rigidbody* b : t->sceneObject().getComponents<Rigidbody>()) {
      if (b->isActiveAndEnabled()) return b;
    }
  }
  return nullptr;
}

// Defined here because turning a Rigidbody pointer into a Component pointer needs the full class,
// which the header only forward-declares for forEachListener.
const Component* Collider::attachedRigidbodyComponent() const {
  return body_;
}

void Collider::onEnable() {
  if (Scene* s = sceneObject().scene()) PhysicsScene::of(*s).add(*this);
}

void Collider::onDisable() {
  if (scene_) scene_->remove(*this);
}

namespace {
// Mirrored objects have negative scale; the absolute value keeps shape sizes from turning
// negative.
Vec3 absScale(const Transform& t) {
  Vec3 s = t.lossyScale();
  return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}
float along(Vec3 v, int axis) {
  return axis == 0 ? v.x : axis == 2 ? v.z : v.y;
}
// The larger of the two scale components across the axis.
float across(Vec3 v, int axis) {
  return axis == 0 ? std::max(v.y, v.z) : axis == 2 ? std::max(v.x, v.y) : std::max(v.x, v.z);
}
physics::Axis toAxis(int direction) {
  return direction == 0 ? physics::Axis::X : direction == 2 ? physics::Axis::Z : physics::Axis::Y;
}
}  // namespace

physics::Shape BoxCollider::shape() const {
  return physics::Shape::box(engine::scale(size, absScale(transform())));
}

physics::Shape SphereCollider::shape() const {
  Vec3 s = absScale(transform());
  // A sphere can't stretch unevenly, so the largest scale wins: radius 0.5 at scale (1, 3, 2)
  // gives 1.5.
  return physics::Shape::sphere(radius * std::max({s.x, s.y, s.z}));
}

// Radius 0.5 and height 2 along y, at scale (2, 3, 1), give radius 0.5 * 2 = 1 and height 2 * 3 =
// 6.
physics::Shape CapsuleCollider::shape() const {
  Vec3 s = absScale(transform());
  return physics::Shape::capsule(radius * across(s, direction), height * along(s, direction),
                                 toAxis(direction));
}

physics::Shape CylinderCollider::shape() const {
  Vec3 s = absScale(transform());
  return physics::Shape::cylinder(radius * across(s, direction), height * along(s, direction),
                                  toAxis(direction));
}

void PhysicsMaterialAsset::reflect(TypeRegistry& r) {
  r.enumeration<physics::CombineRule>(
      "engine.CombineRule", {{"Average", 0}, {"Minimum", 1}, {"Multiply", 2}, {"Maximum", 3}});
  r.type<PhysicsMaterialAsset, DataAsset>("engine.PhysicsMaterial")
      .field<&PhysicsMaterialAsset::friction>("friction")
      .field<&PhysicsMaterialAsset::bounciness>("bounciness")
      .field<&PhysicsMaterialAsset::frictionCombine>("frictionCombine")
      .field<&PhysicsMaterialAsset::bounceCombine>("bounceCombine");
}

// Registers the four concrete shapes as well, after the base type they name, so one call covers
// them all.
void Collider::reflect(TypeRegistry& r) {
  r.type<Collider, Component>("engine.Collider")
      .field<&Collider::isTrigger>("isTrigger")
      .field<&Collider::center>("center")
      .field<&Collider::material>("material");
  r.type<BoxCollider, Collider>("engine.BoxCollider").field<&BoxCollider::size>("size");
  r.type<SphereCollider, Collider>("engine.SphereCollider")
      .field<&SphereCollider::radius>("radius");
  r.type<CapsuleCollider, Collider>("engine.CapsuleCollider")
      .field<&CapsuleCollider::radius>("radius")
      .field<&CapsuleCollider::height>("height")
      .field<&CapsuleCollider::direction>("direction");
  r.type<CylinderCollider, Collider>("engine.CylinderCollider")
      .field<&CylinderCollider::radius>("radius")
      .field<&CylinderCollider::height>("height")
      .field<&CylinderCollider::direction>("direction");
}

}  // namespace engine
