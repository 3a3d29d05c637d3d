// What UiSystem tells the components that take the pointer. A press goes to the PointerHandlers of
// the nearest object, from the graphic hit upwards, that has any; drags go to the DragHandlers of
// the nearest object that has those (often a scroll view above a button). Every handler of the
// kind on that object is told, in component order. A click follows a release only over the
// pressed object, and not after a drag went to another object.
#pragma once

#include "engine/math/Vec.h"

namespace engine::ui {

// Window pixels, origin bottom-left.
struct PointerEvent {
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;  // since the previous notice of this press
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void pointerEntered(const PointerEvent&) {}
  virtual void pointerExited(const PointerEvent&) {}
  virtual void pointerPressed(const PointerEvent&) {}
  virtual void pointerReleased(const PointerEvent&) {}
  virtual void pointerClicked(const PointerEvent&) {}
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  // At the press, before any movement.
  virtual void initializePotentialDrag(const PointerEvent&) {}
  // Once the pointer has moved past UiSystem::kDragThreshold pixels from the press.
  virtual void beginDrag(const PointerEvent&) {}
  virtual void drag(const PointerEvent&) {}
  virtual void endDrag(const PointerEvent&) {}
};

}  // namespace engine::ui
