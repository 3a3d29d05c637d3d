/*
 * Keeps a joint component and its physics joint in step. Enabling adds it to its scene's
 * PhysicsScene and disabling removes it; in between, the setters store new values and pass them
 * on.
 */
#include "engine/physics/components/ConfigurableJoint.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/components/PhysicsScene.h"

namespace engine {

void ConfigurableJoint::onEnable() {
  if (Scene* s = sceneObject().scene()) PhysicsScene::of(*s).add(*this);
}

void ConfigurableJoint::onDisable() {
  if (scene_) scene_->remove(*this);
}

// The field is stored even without a live joint; with one, the anchor moves in place and no
// rebuild is needed.
void ConfigurableJoint::setConnectedAnchor(Vec3 anchor) {
  connectedAnchor = anchor;
  if (scene_ && !joint_.empty()) scene_->world().setJointAnchor(joint_, anchor);
}

void ConfigurableJoint::setDrives(const JointDrive& x, const JointDrive& y, const JointDrive& z) {
  xDrive = x;
  yDrive = y;
  zDrive = z;
  // Runs after all three drives are stored, so one rebuild can pick up the full set.
  if (scene_) scene_->rebuildJoint(*this);
}

void JointDrive::reflect(TypeRegistry& r) {
  r.type<JointDrive>("engine.JointDrive")
      .field<&JointDrive::positionSpring>("positionSpring")
      .field<&JointDrive::positionDamper>("positionDamper")
      .field<&JointDrive::maximumForce>("maximumForce");
}

void ConfigurableJoint::reflect(TypeRegistry& r) {
  r.type<ConfigurableJoint, Component>("engine.ConfigurableJoint")
      .field<&ConfigurableJoint::connectedBody>("connectedBody")
      .field<&ConfigurableJoint::connectedAnchor>("connectedAnchor")
      .field<&ConfigurableJoint::xDrive>("xDrive")
      .field<&ConfigurableJoint::yDrive>("yDrive")
      .field<&ConfigurableJoint::zDrive>("zDrive");
}

}  // namespace engine
