/*
 * Registers the eight callback lists as fields under their member names. The handlers that invoke
 * them are in the class itself, so a list's name here must stay matched to its notice.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/TypeBuilder.h"

namespace engine::ui {

void EventTrigger::reflect(TypeRegistry& r) {
  r.type<EventTrigger, Component>("engine.ui.EventTrigger")
      .field<&EventTrigger::onPointerEnter>("onPointerEnter")
      .field<&EventTrigger::onPointerExit>("onPointerExit")
      .field<&EventTrigger::onPointerDown>("onPointerDown")
      .field<&EventTrigger::onPointerUp>("onPointerUp")
      .field<&EventTrigger::onPointerClick>("onPointerClick")
      .field<&EventTrigger::onBeginDrag>("onBeginDrag")
      .field<&EventTrigger::onDrag>("onDrag")
      .field<&EventTrigger::onEndDrag>("onEndDrag");
}

}  // namespace engine::ui
