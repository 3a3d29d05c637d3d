/*
 * Names the touched side from the first contact alone, in 2D by where the point lies against the
 * box, in 3D by how the normal lines up with the collider's axes.
 */
#include "game/presentation/BoundsUtility.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components2d/Collider2D.h"

#include <cmath>

namespace Tamsel::Utility {

BoundDirection2D BoundsUtility::CheckBounds2D(const engine::Collision2D& collision) {
  if (collision.contacts.empty() || !collision.collider) return BoundDirection2D::none;
  const auto [lo, hi] = collision.collider->bounds();
  const engine::Vec2 c{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
  const engine::Vec2 s{hi.x - lo.x, hi.y - lo.y};
  const engine::Vec2 q = collision.contacts.front().point;
  // For a box 2 wide and 1 high around the origin the band is |x| < 0.92: a contact at (0.5, 0.5)
  // is up, one at (0.95, 0.4) is right. Up and down are tested first, so they win where both bands
  // hold.
  const bool withinWidth = std::abs(q.x - c.x) < s.x / 2 - kEdgeMargin;
  const bool withinHeight = std::abs(q.y - c.y) < s.y / 2;
  if (q.y > c.y && withinWidth) return BoundDirection2D::up;
  if (q.y < c.y && withinWidth) return BoundDirection2D::down;
  if (q.x < c.x && withinHeight) return BoundDirection2D::left;
  if (q.x > c.x && withinHeight) return BoundDirection2D::right;
  return BoundDirection2D::none;
}

BoundDirection BoundsUtility::CheckBounds(const engine::Collision& collision, float allowAngle) {
  if (collision.contacts.empty() || !collision.collider) return BoundDirection::none;
  const engine::Vec3 n = collision.contacts.front().normal * -1.f;
  const engine::Transform& t = collision.collider->transform();
  const struct {
    engine::Vec3 axis;
    BoundDirection direction;
  } sides[] = {{t.up(), BoundDirection::up},           {t.up() * -1.f, BoundDirection::down},
               {t.right(), BoundDirection::right},     {t.right() * -1.f, BoundDirection::left},
               {t.forward(), BoundDirection::forward}, {t.forward() * -1.f, BoundDirection::back}};
  for (const auto& side : sides) {
    // `allowAngle` is compared with a dot product, not degrees: for unit vectors 0.5 accepts up to
    // 60 degrees off the axis, and a larger value is stricter.
    if (engine::dot(side.axis, n) >= allowAngle) return side.direction;
  }
  return BoundDirection::none;
}

}  // namespace Tamsel::Utility
