/*
 * Puts a random id from the pool into the gameID option and announces it twice, first through the
 * OnUpdateID object and then through OnUpdateIDEvent.
 */
#include "game/services/RandomGamerIDController.h"

#include "engine/core/TypeBuilder.h"

#include <memory>

void RandomGamerIDController::UpdateID() {
  // Without a pool, or when the pool gives no id, the option keeps its value, yet both events
  // below are still raised.
  if (auto id = gameIDData ? gameIDData->GetRandomID() : std::nullopt) gameID.setValue(*id);
  // The option itself, shared without ownership: it lives as long as this component.
  const Objs objs{engine::Value(this), engine::SharedRef::of(std::shared_ptr<Tamsel::StringOption>(
                                           std::shared_ptr<void>(), &gameID))};
  // Both events carry a pointer into this component, so a listener must not keep it beyond the
  // component's life.
  if (OnUpdateID) OnUpdateID->Invoke(objs);
  OnUpdateIDEvent.raise(objs);
}

void RandomGamerIDController::reflect(engine::TypeRegistry& r) {
  using Self = RandomGamerIDController;
  r.type<Self, engine::Component>("RandomGamerIDController")
      .field<&Self::gameIDData>("gameIDData")
      .field<&Self::gameID>("gameID")
      .field<&Self::OnUpdateID>("OnUpdateID")
      .field<&Self::DoUpdateID>("DoUpdateID")
      .event<&Self::OnUpdateIDEvent>("OnUpdateIDEvent")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::UpdateID)>("UpdateID")
      .operation<static_cast<void (Self::*)()>(&Self::UpdateID)>("UpdateID");
}
