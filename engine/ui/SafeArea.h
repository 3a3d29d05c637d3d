// Fits its rectangle to the screen's safe area (UiSystem::safeArea(): the part of the screen no
// notch or rounded corner covers; the whole screen on a desktop) by setting the anchors to the
// safe area's corners as fractions of the screen, with no offsets. Applied at every layout, so it
// follows rotations.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine::ui {

class SafeArea : public Component {
 public:
  static void reflect(TypeRegistry& r);
};

}  // namespace engine::ui
