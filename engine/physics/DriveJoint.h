// A drive joint pulls a dynamic body's origin towards an attachment point: a world point the
// caller moves, or a point fixed on another body. It is a spring-damper solved implicitly
// (backward Euler) on the body each step, so it stays stable for stiff springs, light bodies and
// long steps alike, and never pulls harder than its maximum force.
#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <limits>

namespace engine::physics {

// Spring (force per unit of error), damper (force per unit of relative speed) and the largest
// force, per world axis. Torques for the angular drive. A zero spring and damper on an axis
// leaves that axis free.
struct Drive {
  Vec3 spring;
  Vec3 damper;
  Vec3 maxForce{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                std::numeric_limits<float>::infinity()};

  static Drive uniform(float spring, float damper,
                       float maxForce = std::numeric_limits<float>::infinity()) {
    return {{spring, spring, spring}, {damper, damper, damper}, {maxForce, maxForce, maxForce}};
  }
};

struct DriveJointDef {
  BodyId body;  // the driven body; must be dynamic to be driven
  // The attachment: a local point on connectedBody, or a world point when connectedBody is empty.
  BodyId connectedBody;
  Vec3 connectedAnchor;
  Drive linear;
  // Keeps the body's rotation relative to the connected body (or to the world) as it was when
  // the joint was made. All zero: rotation free.
  Drive angular;
};

}  // namespace engine::physics
