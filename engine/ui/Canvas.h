// The root of an interface drawn in screen space. Its rectangle fills the window; its units are
// scaled so that `referenceResolution` fits the screen, matching the width (0), the height (1) or
// a blend in between (logarithmically, so a screen twice as wide and half as tall keeps scale 1
// at 0.5). Canvases draw in ascending `sortingOrder` (equal orders in the order they came
// alive); the pointer reaches the top-most one first. The canvas's object needs a RectTransform,
// which the canvas sizes to the screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"

namespace engine::ui {

class Canvas : public Component {
 public:
  Vec2 referenceResolution{720, 1280};
  float matchWidthOrHeight = 0;  // 0 matches the width, 1 the height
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
