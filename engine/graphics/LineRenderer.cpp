/*
 * Edits a line's points with bounds checks and keeps the component on the render registry's list
 * of lines while it is enabled. Nothing is cached from the points, so edits need no follow-up
 * call.
 */
#include "engine/graphics/LineRenderer.h"

#include "engine/core/TypeBuilder.h"
#include "engine/graphics/RenderRegistry.h"

#include <spdlog/spdlog.h>

namespace engine {

void LineRenderer::setPositionCount(int count) {
  // A negative count becomes 0; cast unclamped, -1 would turn into an enormous size.
  positions.resize(static_cast<std::size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  // Checked while still signed, so a negative index is caught before the cast below.
  if (index < 0 || index >= positionCount()) {
    spdlog::warn("LineRenderer '{}': no point {} of {}", sceneObject().name(), index,
                 positionCount());
    return;
  }
  positions[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vec3> points) {
  // Replaces the count as well as the points. The span must not view `positions` itself, which
  // assign does not allow.
  positions.assign(points.begin(), points.end());
}

void LineRenderer::onEnable() {
  graphics::registerLive(&graphics::RenderRegistry::lines, *this);
}

void LineRenderer::onDisable() {
  graphics::unregisterLive(&graphics::RenderRegistry::lines, *this);
}

void LineRenderer::reflect(TypeRegistry& r) {
  r.type<LineRenderer, Component>("engine.LineRenderer")
      .field<&LineRenderer::positions>("positions")
      .field<&LineRenderer::useWorldSpace>("useWorldSpace")
      .field<&LineRenderer::width>("width")
      .field<&LineRenderer::endWidth>("endWidth")
      .field<&LineRenderer::color>("color")
      .field<&LineRenderer::endColor>("endColor")
      .field<&LineRenderer::normal>("normal")
      .field<&LineRenderer::loop>("loop")
      .field<&LineRenderer::overInterface>("overInterface")
      .field<&LineRenderer::material>("material");
}

}  // namespace engine
