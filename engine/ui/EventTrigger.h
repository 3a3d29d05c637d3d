// Binds pointer notices of its element to callback lists, for content that reacts to a press or a
// drag without a control of its own (a carousel told when the player starts and stops dragging).
// Like any handler it takes the notices for its object: a trigger on an element inside a scroll
// view also takes the drags there.
#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

class EventTrigger : public Component, public PointerHandler, public DragHandler {
 public:
  CallbackList onPointerEnter;
  CallbackList onPointerExit;
  CallbackList onPointerDown;
  CallbackList onPointerUp;
  CallbackList onPointerClick;
  CallbackList onBeginDrag;
  CallbackList onDrag;
  CallbackList onEndDrag;

  void pointerEntered(const PointerEvent&) override { onPointerEnter.invoke(); }
  void pointerExited(const PointerEvent&) override { onPointerExit.invoke(); }
  void pointerPressed(const PointerEvent&) override { onPointerDown.invoke(); }
  void pointerReleased(const PointerEvent&) override { onPointerUp.invoke(); }
  void pointerClicked(const PointerEvent&) override { onPointerClick.invoke(); }
  void beginDrag(const PointerEvent&) override { onBeginDrag.invoke(); }
  void drag(const PointerEvent&) override { onDrag.invoke(); }
  void endDrag(const PointerEvent&) override { onEndDrag.invoke(); }

  static void reflect(TypeRegistry& r);
};

}  // namespace engine::ui
