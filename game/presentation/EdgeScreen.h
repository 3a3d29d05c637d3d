// Puts its object against an edge of the main camera's view once, when it starts: its top on
// the top edge, its left side on the left edge and so on, measured by its 2D box collider or its
// renderer.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/presentation/BoundTypes.h"

namespace Tamsel {

class EdgeScreen : public engine::Component {
 public:
  BoundType boundType = BoundType::Renderer;
  BoundDirection direction = BoundDirection::none;
  BoundSide side = BoundSide::LeftOrTop;
  bool localOriginPoint = false;  // measure from the object's own position instead of (0, 0)
  engine::Vec2 offset{0, 0};

  // The new x, y for an object at `position` of bounds `size`, with `corner` the world point of
  // the screen's top-right pixel; `offset` not yet added.
  static engine::Vec2 Place(engine::Vec2 position, engine::Vec2 size, BoundDirection direction,
                            BoundSide side, bool localOriginPoint, engine::Vec2 corner);

  void onStart() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  // The size of the bounds that boundType names (zero without them).
  engine::Vec2 boundsSize() const;
};

}  // namespace Tamsel
