/*
 * Binds a body component to its scene's 2D world. Enabling registers it with PhysicsScene2D and
 * disabling removes it; in between, scene_ and body_ are the way to the simulated body. The
 * content fields reach the world as one description built by definition(). Forces are turned into
 * velocity changes here, so addForce() rests on mass(), velocity() and setVelocity().
 */
#include "engine/physics/components2d/Rigidbody2D.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/components2d/PhysicsScene2D.h"

namespace engine {

// The pose is flattened: x and y of the world position and the turn about z. The instance id goes
// along as a number, so the world holds no pointer to the component.
physics::Body2DDef Rigidbody2D::definition() const {
  physics::Body2DDef d;
  d.type = bodyType == RigidbodyType2D::Static      ? physics::BodyType2D::Static
           : bodyType == RigidbodyType2D::Kinematic ? physics::BodyType2D::Kinematic
                                                    : physics::BodyType2D::Dynamic;
  const Vec3 p = transform().position();
  d.position = {p.x, p.y};
  d.angle = PhysicsScene2D::angleOf(transform().rotation());
  d.gravityScale = gravityScale;
  d.drag = drag;
  d.angularDrag = angularDrag;
  d.fixedRotation = freezeRotation;
  d.userData = {static_cast<std::uint64_t>(instanceId())};
  return d;
}

void Rigidbody2D::onEnable() {
  if (Scene* s = sceneObject().scene()) PhysicsScene2D::of(*s).add(*this);
}

void Rigidbody2D::onDisable() {
  // scene_ is null if the object had no scene when it was enabled.
  if (scene_) scene_->remove(*this);
}

// Without a world (not enabled yet) the queries read neutral values and the commands do nothing.
Vec2 Rigidbody2D::velocity() const {
  return scene_ ? scene_->world().velocity(body_) : Vec2{};
}

void Rigidbody2D::setVelocity(Vec2 v) {
  if (scene_) scene_->world().setVelocity(body_, v);
}

Vec2 Rigidbody2D::position() const {
  if (scene_) return scene_->world().position(body_);
  const Vec3 p = transform().position();
  return {p.x, p.y};
}

float Rigidbody2D::mass() const {
  return scene_ ? scene_->massOf(*this) : 0.f;
}

// A force of 6 on a mass of 2 with a fixed step of 0.02 adds 6 * 0.02 / 2 = 0.06 to the velocity;
// the same value as an impulse adds 3.
void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
  if (!scene_ || bodyType != RigidbodyType2D::Dynamic) return;
  const float m = mass();
  // Written as a negation so that a NaN mass also stops before the division.
  if (!(m > 0)) return;
  const float dt = mode == ForceMode2D::Force ? Runtime::current().time().fixedDeltaTime : 1.f;
  setVelocity(velocity() + force * (dt / m));
}

void Rigidbody2D::reflect(TypeRegistry& r) {
  r.enumeration<RigidbodyType2D>("engine.RigidbodyType2D",
                                 {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}});
  r.type<Rigidbody2D, Component>("engine.Rigidbody2D")
      .field<&Rigidbody2D::bodyType>("bodyType")
      .field<&Rigidbody2D::gravityScale>("gravityScale")
      .field<&Rigidbody2D::drag>("drag")
      .field<&Rigidbody2D::angularDrag>("angularDrag")
      .field<&Rigidbody2D::freezeRotation>("freezeRotation");
}

}  // namespace engine
