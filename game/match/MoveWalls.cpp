/*
 * Widens and narrows two walls by scaling them back and forth each frame. Each wall has its own
 * progress from 0 to 1 and its own pair of limits; when a pass ends the limits trade places, which
 * reverses the direction.
 */
#include "game/match/MoveWalls.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

#include <algorithm>
#include <utility>

namespace {

void setWidth(engine::Transform* wall, float width) {
  // Height and depth are fixed here, replacing whatever scale the wall was given.
  const engine::Vec3 scale{width, 2, 1.2f};
  if (!wall || wall->localScale() == scale) return;
  wall->setLocalScale(scale);
}

float interpolate(float from, float to, float t) {
  return from + (to - from) * std::clamp(t, 0.f, 1.f);
}

}  // namespace

void MoveWalls::onUpdate() {
  setWidth(wallLeft.get(), interpolate(minScaleLeft, maxScaleLeft, tLeft) + distance);
  // Starts from the maximum while the left wall starts from the minimum, so one grows as the other
  // shrinks when their progress matches.
  setWidth(wallRight.get(), interpolate(maxScaleRight, minScaleRight, tRight) + distance);
  const float dt = engine::time().deltaTime;
  tLeft += speed * dt;
  tRight += speed * dt;
  if (tLeft > 1) {
    tLeft = 0;
    // With limits 1 and 3 the wall has grown to about 3; after the swap the next pass runs from 3
    // down to 1, without a jump back.
    std::swap(maxScaleLeft, minScaleLeft);
  }
  if (tRight > 1) {
    tRight = 0;
    std::swap(maxScaleRight, minScaleRight);
  }
}

void MoveWalls::reflect(engine::TypeRegistry& r) {
  using Self = MoveWalls;
  r.type<Self, engine::Component>("MoveWalls")
      .field<&Self::wallLeft>("wallLeft")
      .field<&Self::wallRight>("wallRight")
      .field<&Self::maxScaleLeft>("maxScaleLeft")
      .field<&Self::minScaleLeft>("minScaleLeft")
      .field<&Self::maxScaleRight>("maxScaleRight")
      .field<&Self::minScaleRight>("minScaleRight")
      .field<&Self::scaleLeft>("scaleLeft")
      .field<&Self::scaleRight>("scaleRight")
      .field<&Self::tLeft>("tLeft")
      .field<&Self::tRight>("tRight")
      .field<&Self::speed>("speed")
      .field<&Self::distance>("distance");
}
