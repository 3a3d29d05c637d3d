#pragma once

#include "engine/math/Vec.h"

#include <vector>

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;

struct ContactPoint2D {
  Vec2 point;
  Vec2 normal;  // pushes the receiving side away from the other
};

// What a 2D collision notice tells the receiving side about the other one.
struct Collision2D {
  Collider2D* collider = nullptr;    // the other collider
  Rigidbody2D* rigidbody = nullptr;  // its body, if any
  SceneObject* gameObject = nullptr;
  std::vector<ContactPoint2D> contacts;  // enter notices only
  Vec2 normal;                           // enter notices only; as the contacts' normal
  Vec2 relativeVelocity;  // the other side's velocity relative to the receiver, at the step's start
};

}  // namespace engine
