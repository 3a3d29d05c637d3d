// Draws a random game id from a pool, when created and on "UpdateID".
#pragma once

#include "engine/core/Component.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "game/core/ValueObjects.h"
#include "game/services/GamerIDData.h"

class RandomGamerIDController : public engine::Component {
 public:
  engine::Ref<GamerIDData> gameIDData;
  Tamsel::StringOption gameID;
  engine::Ref<Tamsel::Events::EventObject> OnUpdateID;  // (this, the gameID option)
  Tamsel::Events::EventAction OnUpdateIDEvent;
  Tamsel::Events::RegisterEvent DoUpdateID;

  void UpdateID();
  void UpdateID(const Objs&) { UpdateID(); }

  void onCreate() override { UpdateID(); }
  void onEnable() override { DoUpdateID.Register(this, "UpdateID"); }
  void onDisable() override { DoUpdateID.Unregister(); }

  static void reflect(engine::TypeRegistry& r);
};
