// Which side of another collider a collision touched.
#pragma once

#include "engine/physics/components/Collision.h"
#include "engine/physics/components2d/Collision2D.h"
#include "game/presentation/BoundTypes.h"

namespace Tamsel::Utility {

class BoundsUtility {
 public:
  // Half the width (less this margin) is the band the first contact must lie in to count as the
  // top or bottom.
  static constexpr float kEdgeMargin = 0.08f;

  // By the first contact point against the other collider's box: above it (within its width less
  // the margin) is up, below is down, then left and right within its height; none without
  // contacts or outside those bands.
  static BoundDirection2D CheckBounds2D(const engine::Collision2D& collision);
  // By the first contact's reversed normal against the other collider's axes, in the order up,
  // down, right, left, forward, back: the first whose dot product reaches `allowAngle`.
  static BoundDirection CheckBounds(const engine::Collision& collision, float allowAngle);
};

}  // namespace Tamsel::Utility
