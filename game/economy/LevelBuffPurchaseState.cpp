/*
 * Shows one of two canvas groups and hides the other, on an event or a direct call. Enabling the
 * component only registers the handlers; the groups keep their look until the first call.
 */
#include "game/economy/LevelBuffPurchaseState.h"

#include "engine/core/TypeBuilder.h"

namespace {
// Alpha alone would leave an unseen group that still takes taps, so pointer blocking and
// interaction are switched with it. A group that is not linked is skipped.
void show(engine::ui::CanvasGroup* group, bool shown) {
  if (!group) return;
  group->alpha = shown ? 1.f : 0.f;
  group->blocksPointer = shown;
  group->interactable = shown;
}
}  // namespace

void LevelBuffPurchaseState::ActivePurchase() {
  // Hiding comes first, so the switch itself does not put both looks on screen together.
  show(deactivePurchase.get(), false);
  show(activePurchase.get(), true);
}

void LevelBuffPurchaseState::DeactivePurchase() {
  show(activePurchase.get(), false);
  show(deactivePurchase.get(), true);
}

void LevelBuffPurchaseState::onEnable() {
  DoActivePurchase.Register(this, "ActivePurchase");
  DoDeactivePurchase.Register(this, "DeactivePurchase");
}

void LevelBuffPurchaseState::onDisable() {
  DoActivePurchase.Unregister();
  DoDeactivePurchase.Unregister();
}

void LevelBuffPurchaseState::reflect(engine::TypeRegistry& r) {
  using Self = LevelBuffPurchaseState;
  using ByList = void (Self::*)(const Objs&);
  using Now = void (Self::*)();
  r.type<Self, engine::Component>("LevelBuffPurchaseState")
      .field<&Self::activePurchase>("activePurchase")
      .field<&Self::deactivePurchase>("deactivePurchase")
      .field<&Self::DoActivePurchase>("DoActivePurchase")
      .field<&Self::DoDeactivePurchase>("DoDeactivePurchase")
      .handler<static_cast<ByList>(&Self::ActivePurchase)>("ActivePurchase")
      .handler<static_cast<ByList>(&Self::DeactivePurchase)>("DeactivePurchase")
      .operation<static_cast<Now>(&Self::ActivePurchase)>("ActivePurchase")
      .operation<static_cast<Now>(&Self::DeactivePurchase)>("DeactivePurchase");
}
