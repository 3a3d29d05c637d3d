// The launch velocity that makes a projectile of a given speed hit a target under a constant
// acceleration.
#pragma once

#include "engine/math/Vec.h"

namespace Tamsel::Collections {

struct Ballistic {
  // A velocity of length `force` from `source` to `target` under `opposingForce` (such as
  // gravity; it must not be zero). `arch` 0 gives the flattest of the two solutions, 1 the
  // highest. An unreachable target gives (0, 0, -1).
  static engine::Vec3 GetInitialVelocity(engine::Vec3 source, engine::Vec3 target, float force,
                                         engine::Vec3 opposingForce, float arch);
};

}  // namespace Tamsel::Collections
