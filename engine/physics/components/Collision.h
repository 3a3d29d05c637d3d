#pragma once

#include "engine/math/Vec.h"

#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

struct ContactPoint {
  Vec3 point;
  Vec3 normal;  // pushes the receiving side away from the other
  float separation = 0;
};

// What a collision notice tells the receiving side about the other one.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its body, if any
  SceneObject* gameObject = nullptr;
  std::vector<ContactPoint> contacts;
  Vec3 relativeVelocity;  // the other side's velocity relative to the receiver
  Vec3 impulse;
};

}  // namespace engine
