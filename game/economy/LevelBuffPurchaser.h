// The buy side of a level buff: a price that rises by a fixed step per level gained, saved, and
// a buy button that asks the wallet for the price. The buff's level is asked for only after the
// wallet accepted the spend (its OnSpend names this purchaser as the payer).
#pragma once

#include "engine/core/Component.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "game/core/ValueObjects.h"

#include <string>

class LevelBuffPurchaser : public engine::Component {
 public:
  float startCurrencyAmount = 0;  // base cost; replaced at each enabling by the saved cost
  float costFactor = 0;           // fraction of the base cost added per level
  engine::Ref<Tamsel::FloatObject> currencyObject;  // the paying wallet's balance
  std::string toastMessage;
  std::string saveFileName;
  engine::Ref<Tamsel::Events::EventObject> OnCostUpdate, DoReduceCurrency, DoUpgradeLevelBuff,
      NotEnoughCurrency;
  Tamsel::Events::EventAction OnCostUpdateEvent, DoReduceCurrencyEvent, DoUpgradeLevelBuffEvent;
  Tamsel::Events::RegisterEvent DoUpdateCost;
  // Linked to the wallet's OnSpend: "PurchaseConfirmed" raises DoUpgradeLevelBuff when the
  // accepted spend was this purchaser's.
  Tamsel::Events::RegisterEvent DoConfirmPurchase;
  float currCost = 0;

  void onEnable() override;
  void onDisable() override;

  // One step up from the current price; saved and announced.
  void UpdateCost();
  void UpdateCost(const Objs&) { UpdateCost(); }
  // The buy button: NotEnoughCurrency with the toast text when the balance is below the price,
  // else DoReduceCurrency with [purchaser, price].
  void Upgrade();
  void PurchaseConfirmed(const Objs& objs);

  static void reflect(engine::TypeRegistry& r);

 private:
  void announceCost();
  bool announced_ = false;
};
