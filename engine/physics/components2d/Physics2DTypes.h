#pragma once

namespace engine {
class TypeRegistry;
// Registers the 2D physics components (Rigidbody2D, the 2D colliders).
void registerPhysics2DTypes(TypeRegistry& r);
}  // namespace engine
