// The root of an interface drawn in screen space. Its rectangle fills the window; its units are
// scaled to the screen from `referenceResolution`. MatchWidthOrHeight matches the width (0), the
// height (1) or a blend in between (logarithmically, so a screen twice as wide and half as tall
// keeps scale 1 at 0.5). Expand scales the whole reference rectangle into the screen, so a page
// laid out within it is never cut off, whatever the window's shape; the spare room goes to the
// longer side. Canvases draw in ascending `sortingOrder` (equal orders in the order they came
// alive); the pointer reaches the top-most one first. The canvas's object needs a RectTransform,
// which the canvas sizes to the screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"

#include <cstdint>

namespace engine::ui {

class Canvas : public Component {
 public:
  enum class ScreenMatchMode : std::int32_t { MatchWidthOrHeight = 0, Expand = 1 };

  Vec2 referenceResolution{720, 1280};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // MatchWidthOrHeight: 0 matches the width, 1 the height
  int sortingOrder = 0;

  // Window pixels per canvas unit on a screen of this size.
  float scaleFactorFor(int screenWidth, int screenHeight) const;
  // The factor of the last layout.
  float scaleFactor() const { return scaleFactor_; }

  static void reflect(TypeRegistry& r);

 private:
  friend class UiSystem;
  float scaleFactor_ = 1;
  bool warnedNoRect_ = false;
};

}  // namespace engine::ui
