// The names screen fitting and the bounds utilities use for sides and directions.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace Tamsel {

// What measures an object's size: its 2D box collider or its renderer.
enum class BoundType { BoxBounds2D = 0, Renderer = 1 };
enum class BoundDirection {
  none = 0,
  up = 1,
  down = 2,
  left = 3,
  right = 4,
  forward = 5,
  back = 6
};
enum class BoundDirection2D { none = 0, up = 1, down = 2, left = 3, right = 4 };
// Which part of the object meets the edge.
enum class BoundSide { LeftOrTop = 0, Middle = 1, RightOrBottom = 2 };

void registerBoundTypes(engine::TypeRegistry& r);

}  // namespace Tamsel
