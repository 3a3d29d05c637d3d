// Bullet shapes for the module's Shape descriptions, shared by the world and the benchmark's
// plain-Bullet baseline so both build exactly the same geometry. Internal to engine/physics.
#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <memory>

namespace engine::physics::detail {

// Finite, positive dimensions (tiny or bad values are raised to a small minimum). Sets *changed
// when anything had to be corrected.
Shape sanitizeShape(const Shape& shape, bool* changed = nullptr);
// Expects a sanitized shape.
std::unique_ptr<btCollisionShape> makeBulletShape(const Shape& shape);
float shapeVolume(const Shape& shape);
// Half the smallest extent: the size that continuous collision must not skip.
float shapeMinHalfExtent(const Shape& shape);

}  // namespace engine::physics::detail
