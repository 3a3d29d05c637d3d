/*
 * Broadcasts an event asset in two steps, first to handlers joined to its named event and then to
 * registered listener components. Those components add and remove themselves as they are enabled
 * and disabled, and answer by invoking their own callback list.
 */
#include "game/core/GameEvent.h"

#include "engine/core/TypeBuilder.h"

#include <algorithm>

namespace Kestrune::Events {

void GameEvent::Raise() {
  OnResponse.raise(Objs::absent());
  // A listener may unregister others while responding; walk a copy.
  auto listeners = event_listeners;
  for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
    // A listener unregistered during this walk is still in the copy, so it is called if its
    // reference still resolves.
    if (GameEventListener* l = it->get()) l->OnEventRaised();
  }
}

// Registering twice keeps one entry, so a raise calls the listener once.
void GameEvent::RegisterListener(GameEventListener* listener) {
  if (std::find(event_listeners.begin(), event_listeners.end(),
                engine::Ref<GameEventListener>(listener)) == event_listeners.end()) {
    event_listeners.emplace_back(listener);
  }
}

void GameEvent::UnregisterListener(GameEventListener* listener) {
  std::erase_if(event_listeners, [&](const auto& l) { return l.get() == listener; });
}

void GameEvent::reflect(engine::TypeRegistry& r) {
  r.type<GameEvent, engine::DataAsset>("Kestrune.Events.GameEvent")
      .event<&GameEvent::OnResponse>("OnResponse")
      .operation<static_cast<void (GameEvent::*)()>(&GameEvent::Raise)>("Raise");
}

void GameEventListener::reflect(engine::TypeRegistry& r) {
  r.type<GameEventListener, engine::Component>("Kestrune.Events.GameEventListener")
      .field<&GameEventListener::Event>("Event")
      .field<&GameEventListener::Response>("Response")
      .operation<&GameEventListener::OnEventRaised>("OnEventRaised");
}

}  // namespace Kestrune::Events
