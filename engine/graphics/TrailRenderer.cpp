/*
 * Records where the object has been and rebuilds the inherited line positions from that record in
 * each late update. Enabling starts an empty trail, so no ribbon joins the old place to the new
 * one.
 */
#include "engine/graphics/TrailRenderer.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

void TrailRenderer::Clear() {
  points_.clear();
  positions.clear();
}

void TrailRenderer::onEnable() {
  useWorldSpace = true;
  Clear();
  LineRenderer::onEnable();
}

void TrailRenderer::onLateUpdate() {
  const double now = runtime().time().unscaledTime;
  const Vec3 here = transform().position();
  // Squared lengths are compared, which avoids a square root.
  if (points_.empty() ||
      (here - points_.front().position).lengthSquared() >= minVertexDistance * minVertexDistance) {
    points_.push_front({here, now});
  }
  // One point is kept whatever its age, so front() below stays valid.
  while (points_.size() > 1 && now - points_.back().born > time)
    points_.pop_back();
  positions.clear();
  positions.push_back(here);
  // Skips a newest point equal to the head already pushed.
  for (std::size_t i = points_.front().position == here ? 1 : 0; i < points_.size(); ++i)
    positions.push_back(points_[i].position);
}

void TrailRenderer::reflect(TypeRegistry& r) {
  r.type<TrailRenderer, LineRenderer>("engine.TrailRenderer")
      .field<&TrailRenderer::time>("time")
      .field<&TrailRenderer::minVertexDistance>("minVertexDistance");
}

}  // namespace engine
