/*
 * Stores a body's settings and forwards queries and commands to the physics world through the
 * body's id. Enabling the component registers it with its scene's PhysicsScene, which makes the
 * world body from definition(). Setters for settings write the field first and then the world if
 * there is one, so a value set while disabled takes effect when the body is made.
 */
#include "engine/physics/components/Rigidbody.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/components/PhysicsScene.h"

namespace engine {

// Reads the fields and the transform as they stand at the call. Velocity is not part of the
// definition.
physics::BodyDef Rigidbody::definition() const {
  physics::BodyDef d;
  d.type = isKinematic ? physics::BodyType::Kinematic : physics::BodyType::Dynamic;
  d.pose = {transform().position(), transform().rotation()};
  d.mass = mass;
  d.drag = drag;
  d.angularDrag = angularDrag;
  d.useGravity = useGravity;
  d.freezePosition = {freezePositionX, freezePositionY, freezePositionZ};
  d.freezeRotation = {freezeRotationX, freezeRotationY, freezeRotationZ};
  d.continuousCollision = continuousCollision;
  return d;
}

void Rigidbody::onEnable() {
  if (Scene* s = sceneObject().scene()) PhysicsScene::of(*s).add(*this);
}

// Goes through the stored scene_, so the body leaves the world that holds it whatever scene the
// object is in now.
void Rigidbody::onDisable() {
  if (scene_) scene_->remove(*this);
}

// Without a world (not enabled yet) the queries read neutral values and the commands do nothing.
Vec3 Rigidbody::velocity() const {
  return scene_ ? scene_->world().velocity(body_) : Vec3{};
}
void Rigidbody::setVelocity(Vec3 v) {
  if (scene_) scene_->world().setVelocity(body_, v);
}
Vec3 Rigidbody::angularVelocity() const {
  return scene_ ? scene_->world().angularVelocity(body_) : Vec3{};
}
void Rigidbody::setAngularVelocity(Vec3 v) {
  if (scene_) scene_->world().setAngularVelocity(body_, v);
}
void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  if (scene_) scene_->world().addForce(body_, force, mode);
}
void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
  if (scene_) scene_->world().addTorque(body_, torque, mode);
}
// With a world this is the simulated position, which differs from the transform's when the
// transform was moved since the last sync.
Vec3 Rigidbody::position() const {
  return scene_ ? scene_->world().bodyPose(body_).position : transform().position();
}

void Rigidbody::movePosition(Vec3 p) {
  if (!scene_) return;
  // A whole pose has to be handed over, so the body's present rotation goes along with the new
  // position.
  physics::Pose pose = scene_->world().bodyPose(body_);
  pose.position = p;
  scene_->world().moveKinematic(body_, pose);
}

void Rigidbody::moveRotation(Quat q) {
  if (!scene_) return;
  physics::Pose pose = scene_->world().bodyPose(body_);
  pose.rotation = q;
  scene_->world().moveKinematic(body_, pose);
}

void Rigidbody::setMass(float m) {
  mass = m;
  if (scene_) scene_->world().setMass(body_, m);
}
void Rigidbody::setDrag(float d) {
  drag = d;
  if (scene_) scene_->world().setDrag(body_, d);
}
void Rigidbody::setKinematic(bool kinematic) {
  // PhysicsScene's syncIn and syncOut branch on this field, so it has to change together with the
  // world's body type.
  isKinematic = kinematic;
  if (scene_)
    scene_->world().setBodyType(
        body_, kinematic ? physics::BodyType::Kinematic : physics::BodyType::Dynamic);
}
void Rigidbody::setUseGravity(bool use) {
  useGravity = use;
  if (scene_) scene_->world().setUseGravity(body_, use);
}
bool Rigidbody::isSleeping() const {
  return scene_ && scene_->world().isSleeping(body_);
}
void Rigidbody::wakeUp() {
  if (scene_) scene_->world().wakeUp(body_);
}
void Rigidbody::sleep() {
  if (scene_) scene_->world().putToSleep(body_);
}

void Rigidbody::reflect(TypeRegistry& r) {
  // Only settings are registered; the scene pointer, body id and pose version belong to a running
  // world.
  r.type<Rigidbody, Component>("engine.Rigidbody")
      .field<&Rigidbody::mass>("mass")
      .field<&Rigidbody::drag>("drag")
      .field<&Rigidbody::angularDrag>("angularDrag")
      .field<&Rigidbody::useGravity>("useGravity")
      .field<&Rigidbody::isKinematic>("isKinematic")
      .field<&Rigidbody::freezePositionX>("freezePositionX")
      .field<&Rigidbody::freezePositionY>("freezePositionY")
      .field<&Rigidbody::freezePositionZ>("freezePositionZ")
      .field<&Rigidbody::freezeRotationX>("freezeRotationX")
      .field<&Rigidbody::freezeRotationY>("freezeRotationY")
      .field<&Rigidbody::freezeRotationZ>("freezeRotationZ")
      .field<&Rigidbody::continuousCollision>("continuousCollision");
}

}  // namespace engine
