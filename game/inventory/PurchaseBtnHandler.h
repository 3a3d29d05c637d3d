// Passes a buy button's deactivation on: "Deactive" raises OnActive with [handler].
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"

// Turns a "Deactive" event into an OnActive event that carries this handler instead of the
// arguments received. It listens only between onEnable and onDisable, so a deactivation raised
// while it is disabled is not passed on, and without an OnActive asset the event ends here.
class PurchaseBtnHandler : public engine::Component {
 public:
  engine::Ref<Tamsel::Events::EventObject> OnActive;
  Tamsel::Events::RegisterEvent DoDeactive;

  void onEnable() override { DoDeactive.Register(this, "Deactive"); }
  void onDisable() override { DoDeactive.Unregister(); }
  void Deactive(const Objs&) {
    if (OnActive) OnActive->Invoke(Objs{engine::Value(this)});
  }

  static void reflect(engine::TypeRegistry& r) {
    r.type<PurchaseBtnHandler, engine::Component>("PurchaseBtnHandler")
        .field<&PurchaseBtnHandler::OnActive>("OnActive")
        .field<&PurchaseBtnHandler::DoDeactive>("DoDeactive")
        .handler<&PurchaseBtnHandler::Deactive>("Deactive");
  }
};
