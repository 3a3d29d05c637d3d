/*
 * Computes the canvas scale from the screen size and registers the canvas's settings with their
 * enum names.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/TypeBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float Canvas::scaleFactorFor(int screenWidth, int screenHeight) const {
  // Written as !(x > 0) so that NaN is caught along with zero and negatives, before the divisions
  // and logarithms below.
  if (isWorldSpace() || !(referenceResolution.x > 0) || !(referenceResolution.y > 0) ||
      screenWidth <= 0 || screenHeight <= 0)
    return 1;
  if (screenMatchMode == ScreenMatchMode::Expand) {
    // The smaller ratio lets both sides fit: 1440x1280 against 720x1280 gives min(2, 1) = 1.
    return std::min(static_cast<float>(screenWidth) / referenceResolution.x,
                    static_cast<float>(screenHeight) / referenceResolution.y);
  }
  const float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
  const float logWidth = std::log2(screenWidth / referenceResolution.x);
  const float logHeight = std::log2(screenHeight / referenceResolution.y);
  // Blending logarithms gives a geometric mean: the same screen at match 0.5 has logs 1 and 0, so
  // 2^0.5, about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::reflect(TypeRegistry& r) {
  r.enumeration<Canvas::ScreenMatchMode>("engine.ui.Canvas.ScreenMatchMode",
                                         {{"MatchWidthOrHeight", 0}, {"Expand", 1}});
  r.enumeration<Canvas::RenderMode>("engine.ui.Canvas.RenderMode",
                                    {{"ScreenSpaceOverlay", 0}, {"WorldSpace", 1}});
  r.type<Canvas, Component>("engine.ui.Canvas")
      .field<&Canvas::renderMode>("renderMode")
      .field<&Canvas::referenceResolution>("referenceResolution")
      .field<&Canvas::screenMatchMode>("screenMatchMode")
      .field<&Canvas::matchWidthOrHeight>("matchWidthOrHeight")
      .field<&Canvas::sortingOrder>("sortingOrder");
}

}  // namespace engine::ui
