#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "game/core/EventAction.h"

#include <vector>

namespace Kestrune::Events {

class GameEventListener;

// An event asset with listener components of its own besides its named event.
class GameEvent : public engine::DataAsset {
 public:
  std::vector<engine::Ref<GameEventListener>> event_listeners;
  Tamsel::Events::EventAction OnResponse;

  // Raises OnResponse with no argument list at all, then calls every registered listener from
  // the last registered to the first.
  void Raise();
  // Raises OnResponse with `objs` only.
  void Raise(const Objs& objs) { OnResponse.raise(objs); }
  void RegisterListener(GameEventListener* listener);
  void UnregisterListener(GameEventListener* listener);

  void onEnable() override { event_listeners.clear(); }

  static void reflect(engine::TypeRegistry& r);
};

class GameEventListener : public engine::Component {
 public:
  engine::Ref<GameEvent> Event;
  engine::CallbackList Response;

  void OnEventRaised() { Response.invoke(); }

  void onEnable() override {
    if (Event) Event->RegisterListener(this);
  }
  void onDisable() override {
    if (Event) Event->UnregisterListener(this);
  }

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Kestrune::Events
