// Switches a buff's buy button between its live look and its disabled look.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/RegisterEvent.h"

class LevelBuffPurchaseState : public engine::Component {
 public:
  engine::Ref<engine::ui::CanvasGroup> activePurchase, deactivePurchase;
  Tamsel::Events::RegisterEvent DoActivePurchase, DoDeactivePurchase;

  void ActivePurchase();
  void DeactivePurchase();
  void ActivePurchase(const Objs&) { ActivePurchase(); }
  void DeactivePurchase(const Objs&) { DeactivePurchase(); }

  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeRegistry& r);
};
