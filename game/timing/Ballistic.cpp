/*
 * Solves the flight time for which the launch speed equals force, then derives the velocity from
 * that time.
 */
#include "game/timing/Ballistic.h"

#include <algorithm>
#include <cmath>

namespace Tamsel::Collections {

engine::Vec3 Ballistic::GetInitialVelocity(engine::Vec3 source, engine::Vec3 target, float force,
                                           engine::Vec3 opposingForce, float arch) {
  arch = std::clamp(arch, 0.f, 1.f);
  const engine::Vec3 d = target - source;
  const float g2 = opposingForce.lengthSquared();
  const float b = force * force + engine::dot(d, opposingForce);
  const float discriminant = b * b - g2 * d.lengthSquared();
  if (discriminant < 0) return {0, 0, -1};
  const float root = std::sqrt(discriminant);
  // For force 10, d (6, 0, 0) and acceleration (0, -10, 0), b is 100 and root 80, so t runs from
  // about 0.63 to 1.90.
  const float tMax = std::sqrt((b + root) * 2 / g2);
  const float tMin = std::sqrt((b - root) * 2 / g2);
  const float t = tMin + arch * (tMax - tMin);
  return d / t - opposingForce * t / 2;
}

}  // namespace Tamsel::Collections
