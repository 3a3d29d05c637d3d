/*
 * Builds and composes the 2D affine transforms. Scaling acts along the unrotated axes first and
 * the rotation follows.
 */
#include "engine/render/RenderTypes.h"

#include <cmath>

namespace engine::render {

Transform2D Transform2D::scaleRotate(Vec2 pivot, Vec2 s, float radians) {
  const float c = std::cos(radians), n = std::sin(radians);
  Transform2D t{c * s.x, n * s.x, -n * s.y, c * s.y, 0, 0};
  // Keep the pivot in place: p' = M (p - pivot) + pivot.
  const Vec2 moved = t.apply(pivot);
  t.tx = pivot.x - moved.x;
  t.ty = pivot.y - moved.y;
  return t;
}

// The right-hand transform applies first, so its offset passes through the left: scale 2 times a
// shift of 3 shifts by 6.
Transform2D operator*(const Transform2D& l, const Transform2D& r) {
  return {l.a * r.a + l.c * r.b, l.b * r.a + l.d * r.b,          l.a * r.c + l.c * r.d,
          l.b * r.c + l.d * r.d, l.a * r.tx + l.c * r.ty + l.tx, l.b * r.tx + l.d * r.ty + l.ty};
}

}  // namespace engine::render
