#pragma once

#include "engine/core/Component.h"
#include "game/core/RegisterEvent.h"

namespace Tamsel::Events {

// Joins a fully configured EventMap while enabled.
class EventListener : public engine::Component {
 public:
  EventMap events;

  void onEnable() override { events.Register(); }
  void onDisable() override { events.Unregister(); }

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::Events
