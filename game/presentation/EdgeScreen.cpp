/*
 * Computes a position that lays one side of an object on one edge of the view, then moves the
 * object there. onStart takes the world point of the screen's top-right pixel and the size of the
 * object's bounds, lets Place work out x and y, adds the offset and writes the position.
 */
#include "game/presentation/EdgeScreen.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/components2d/Collider2D.h"

namespace Tamsel {

engine::Vec2 EdgeScreen::Place(engine::Vec2 position, engine::Vec2 size, BoundDirection direction,
                               BoundSide side, bool localOriginPoint, engine::Vec2 corner) {
  const engine::Vec2 o = localOriginPoint ? position : engine::Vec2{0, 0};
  engine::Vec2 h{0, 0};
  // h shifts the centre so that the named side lies on the edge. With the top edge at 5 and a
  // height of 2, LeftOrTop gives y = 4, just inside the view, and RightOrBottom gives y = 6, just
  // outside.
  if (side == BoundSide::LeftOrTop) h = size * 0.5f;
  if (side == BoundSide::RightOrBottom) h = size * -0.5f;
  engine::Vec2 p = position;
  switch (direction) {
    case BoundDirection::up:
      p.y = o.y + (corner.y - h.y);
      break;
    // The bottom and left edges are taken as the negated corner, which assumes a view centred on
    // o.
    case BoundDirection::down:
      p.y = o.y - (h.y + corner.y);
      break;
    case BoundDirection::left:
      p.x = o.x - (corner.x - h.x);
      break;
    case BoundDirection::right:
      p.x = o.x + (h.x + corner.x);
      break;
    default:
      break;
  }
  return p;
}

engine::Vec2 EdgeScreen::boundsSize() const {
  if (boundType == BoundType::BoxBounds2D) {
    if (const auto* box = sceneObject().getComponent<engine::BoxCollider2D>()) {
      const auto [lo, hi] = box->bounds();
      return {hi.x - lo.x, hi.y - lo.y};
    }
    // A missing collider does not fall back to the renderer; with size zero the object's position
    // itself lands on the edge.
    return {0, 0};
  }
  if (const auto* renderer = sceneObject().getComponent<engine::MeshRenderer>()) {
    const engine::Vec3 s = renderer->bounds().size();
    return {s.x, s.y};
  }
  return {0, 0};
}

void EdgeScreen::onStart() {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const engine::Vec3 e = camera->screenToWorldPoint(
      {static_cast<float>(camera->pixelWidth()), static_cast<float>(camera->pixelHeight()), 0});
  const engine::Vec3 p = transform().position();
  const engine::Vec2 placed =
      Place({p.x, p.y}, boundsSize(), direction, side, localOriginPoint, {e.x, e.y}) + offset;
  // Also reached with direction none: the offset is still added and z becomes 0.
  transform().setPosition({placed.x, placed.y, 0});
}

void EdgeScreen::reflect(engine::TypeRegistry& r) {
  using Self = EdgeScreen;
  r.type<Self, engine::Component>("Tamsel.EdgeScreen")
      .field<&Self::boundType>("boundType")
      .field<&Self::direction>("direction")
      .field<&Self::side>("side")
      .field<&Self::localOriginPoint>("localOriginPoint")
      .field<&Self::offset>("offset");
}

}  // namespace Tamsel
