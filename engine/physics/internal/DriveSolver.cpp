/*
 * Solves a spring and damper for the velocity at the end of the step and returns the impulse that
 * leads there, within the force limit.
 */
#include "engine/physics/internal/DriveSolver.h"

#include <algorithm>
#include <cmath>

namespace engine::physics::detail {

float driveImpulse(float error, float relativeVelocity, float inverseMass, float dt, float spring,
                   float damper, float maxForce) {
  if (!(inverseMass > 0) || !(dt > 0)) return 0;
  spring = std::max(spring, 0.f);
  damper = std::max(damper, 0.f);
  if (spring == 0 && damper == 0) return 0;
  const float w = inverseMass;
  // With error 1, no velocity, inverse mass 1, dt 0.1, spring 100 and no damper, this is 10 / 2 =
  // 5.
  const float next =
      (relativeVelocity + w * dt * spring * error) / (1 + w * dt * damper + w * dt * dt * spring);
  float impulse = (next - relativeVelocity) / w;
  // A negative maxForce means no limit; zero lets no impulse through.
  if (maxForce >= 0) {
    const float limit = maxForce * dt;  // infinite stays infinite
    impulse = std::clamp(impulse, -limit, limit);
  }
  return std::isfinite(impulse) ? impulse : 0.f;
}

}  // namespace engine::physics::detail
