// Ray queries against a world's colliders.
#pragma once

#include "engine/physics/Notice.h"

#include <cstdint>
#include <limits>

namespace engine::physics {

struct RaycastQuery {
  Vec3 origin;
  Vec3 direction{0, 0, 1};  // need not be unit length; a zero direction hits nothing
  float maxDistance = std::numeric_limits<float>::infinity();
  std::uint32_t layerMask = ~0u;  // bit n: colliders on layer n can be hit
  bool hitTriggers = true;
};

struct RaycastHit {
  ColliderRef collider;
  Vec3 point;
  Vec3 normal;  // surface normal at the hit, facing the ray's origin side
  float distance = 0;
};

}  // namespace engine::physics
