/*
 * Advances a damped spring by one step and stops it at the target.
 */
#include "engine/math/SmoothDamp.h"

#include <algorithm>

namespace engine {

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps the division below away from zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x): at x = 1 it gives 1 / 2.715, about 0.368.
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Also true when current already equals target and out is not above it.
  if ((target - current > 0) == (out > target)) {  // no overshoot
    out = target;
    velocity = 0;
  }
  return out;
}

}  // namespace engine
