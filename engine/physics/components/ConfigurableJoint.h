// Pulls its object's Rigidbody towards an attachment: a point on the connected body, or a
// world point when there is none. Position drives per axis (spring, damper, maximum force).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/components/Rigidbody.h"

namespace engine {

class PhysicsScene;
class Rigidbody;

struct JointDrive {
  float positionSpring = 0;
  float positionDamper = 0;
  float maximumForce = 3.402823e+38f;
  static void reflect(TypeRegistry& r);
};

class ConfigurableJoint : public Component {
 public:
  Ref<Rigidbody> connectedBody;
  Vec3 connectedAnchor;  // local to the connected body, or a world point
  JointDrive xDrive, yDrive, zDrive;

  // Moves the attachment at run time.
  void setConnectedAnchor(Vec3 anchor);
  void setDrives(const JointDrive& x, const JointDrive& y, const JointDrive& z);

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeRegistry& r);

 private:
  friend class PhysicsScene;
  PhysicsScene* scene_ = nullptr;
  physics::JointId joint_;
};

}  // namespace engine
