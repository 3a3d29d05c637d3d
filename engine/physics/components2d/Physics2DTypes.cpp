/*
 * Registers the 2D body and collider types; Collider2D::reflect covers the box and circle too.
 */
#include "engine/physics/components2d/Physics2DTypes.h"

#include "engine/physics/components2d/Collider2D.h"
#include "engine/physics/components2d/Rigidbody2D.h"

namespace engine {

void registerPhysics2DTypes(TypeRegistry& r) {
  Rigidbody2D::reflect(r);
  Collider2D::reflect(r);
}

}  // namespace engine
