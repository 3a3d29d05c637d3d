// Trigger and collision notices, collected while the world steps and handed out after it.
#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <cstdint>

namespace engine::physics {

enum class NoticeType : std::uint8_t {
  TriggerEnter,    // once, on the first step a collider overlaps a trigger
  TriggerStay,     // every later step while it still overlaps
  TriggerExit,     // once, when it stops overlapping or either side is disabled or removed
  CollisionEnter,  // the same three for two solid colliders touching
  CollisionStay,
  CollisionExit,
};

constexpr bool isTriggerNotice(NoticeType t) {
  return t <= NoticeType::TriggerExit;
}

// One side of a notice. The handles may already be stale in an exit notice (the collider or its
// body was destroyed); the user data is the value it had then.
struct ColliderRef {
  ColliderId collider;
  BodyId body;  // empty for a static collider
  UserData colliderData;
  UserData bodyData;
};

struct ContactPoint {
  Vec3 point;            // on the surface of b
  Vec3 normal;           // unit, from b towards a: the way a is pushed
  float separation = 0;  // negative while the shapes overlap
  float impulse = 0;     // normal impulse the solver applied at this point in the step
};

struct Notice {
  NoticeType type = NoticeType::TriggerEnter;
  // Trigger notices: a is the trigger (the lower handle when both are). Collision notices: a has
  // the lower handle.
  ColliderRef a, b;
  // Collision enter and stay only.
  Vec3 relativeVelocity;         // velocity of a's body minus b's at the start of the step
  Vec3 impulse;                  // total impulse on a during the step
  std::uint32_t firstPoint = 0;  // range in PhysicsWorld::contactPoints()
  std::uint32_t pointCount = 0;
};

}  // namespace engine::physics
