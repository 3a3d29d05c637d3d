#pragma once

#include "engine/core/Component.h"
#include "game/core/EventObject.h"

// A development aid: keys A, S, D and F raise the level's flow events.
class ManualEventInvoker : public engine::Component {
 public:
  engine::Ref<Tamsel::Events::EventObject> OnLevelLoad;
  engine::Ref<Tamsel::Events::EventObject> OnRoundLoad;
  engine::Ref<Tamsel::Events::EventObject> OnRoundStart;
  engine::Ref<Tamsel::Events::EventObject> OnRoundComplete;

  void onUpdate() override;

  static void reflect(engine::TypeRegistry& r);
};
