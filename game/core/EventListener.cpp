/*
 * Registers EventListener as a component type, with its event map as a named field.
 */
#include "game/core/EventListener.h"

#include "engine/core/TypeBuilder.h"

namespace Tamsel::Events {

void EventListener::reflect(engine::TypeRegistry& r) {
  r.type<EventListener, engine::Component>("Tamsel.Events.EventListener")
      .field<&EventListener::events>("events");
}

}  // namespace Tamsel::Events
