// The root of an interface. In screen space (the default) its rectangle fills the window and its
// units are scaled to the screen from `referenceResolution`. MatchWidthOrHeight matches the width
// (0), the height (1) or a blend in between (logarithmically, so a screen twice as wide and half as
// tall keeps scale 1 at 0.5). Expand scales the whole reference rectangle into the screen, so a
// page laid out within it is never cut off, whatever the window's shape; the spare room goes to the
// longer side. Canvases draw in ascending `sortingOrder` (equal orders in the order they came
// alive); the pointer reaches the top-most one first. The canvas's object needs a RectTransform,
// which the canvas sizes to the screen.
//
// In world space the rectangle keeps its own size (sizeDelta, in world units) and lies in the xy
// plane of the canvas object's transform, read from -z; its elements are drawn with the scene by
// the scene camera, behind what stands in front of them, and take no pointer input. Clipping and
// rounded corners do not apply there.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"

#include <cstdint>
#include <vector>

namespace engine::ui {

class RectTransform;

class Canvas : public Component {
 public:
  enum class ScreenMatchMode : std::int32_t { MatchWidthOrHeight = 0, Expand = 1 };
  enum class RenderMode : std::int32_t { ScreenSpaceOverlay = 0, WorldSpace = 1 };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;

  Vec2 referenceResolution{720, 1280};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // MatchWidthOrHeight: 0 matches the width, 1 the height
  int sortingOrder = 0;

  bool isWorldSpace() const { return renderMode == RenderMode::WorldSpace; }
  // Window pixels per canvas unit on a screen of this size; 1 in world space.
  float scaleFactorFor(int screenWidth, int screenHeight) const;
  // The factor of the last layout.
  float scaleFactor() const { return scaleFactor_; }

  static void reflect(TypeRegistry& r);

 private:
  friend class UiSystem;
  friend class RectTransform;
  float scaleFactor_ = 1;
  // Rectangles last laid out under this canvas whose inputs may have changed since the last
  // layout looked: layout reads these, not every element.
  std::vector<Ref<RectTransform>> changedRects_;
  bool warnedNoRect_ = false;
};

}  // namespace engine::ui
