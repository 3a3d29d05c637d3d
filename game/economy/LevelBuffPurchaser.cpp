/*
 * Runs a purchase as a chain of events. Upgrade checks the balance and asks for the spend;
 * PurchaseConfirmed hears of the accepted spend and asks for the level; UpdateCost, when
 * triggered, raises the price, saves it and announces it. The balance is only read here, and the
 * buff's level is not touched directly.
 */
#include "game/economy/LevelBuffPurchaser.h"

#include "engine/core/TypeBuilder.h"
#include "game/persistence/SaveUtility.h"

// With a base of 100 and a costFactor of 0.1, currCost starts at 90, and the first UpdateCost
// makes it 100.
void LevelBuffPurchaser::onEnable() {
  float saved = 0;
  if (Tamsel::Utility::SaveUtility::LoadFromBinaryFormatter(saveFileName, saved))
    startCurrencyAmount = saved;
  // One step below the base: the buff's start announcement brings it back up.
  currCost = startCurrencyAmount - startCurrencyAmount * costFactor;
  DoUpdateCost.Register(this, "UpdateCost");
  DoConfirmPurchase.Register(this, "PurchaseConfirmed");
  // The flag outlives onDisable, so only the first enabling announces the price.
  if (!announced_) {
    announced_ = true;
    announceCost();
  }
}

void LevelBuffPurchaser::onDisable() {
  DoUpdateCost.Unregister();
  DoConfirmPurchase.Unregister();
}

void LevelBuffPurchaser::announceCost() {
  const Objs args{engine::Value(this), currCost};
  if (OnCostUpdate) OnCostUpdate->Invoke(args);
  OnCostUpdateEvent.raise(args);
}

void LevelBuffPurchaser::UpdateCost() {
  // The step is a share of the base and not of the current price: at 0.1, a base of 100 goes to
  // 110 and then 120.
  currCost += startCurrencyAmount * costFactor;
  Tamsel::Utility::SaveUtility::SaveAsBinaryFormatter(currCost, saveFileName);
  announceCost();
}

void LevelBuffPurchaser::Upgrade() {
  // A balance equal to the price is enough; a wallet that is not linked counts as too little.
  if (!currencyObject || currencyObject->value < currCost) {
    if (NotEnoughCurrency) NotEnoughCurrency->Invoke(Objs{engine::Value(this), toastMessage});
    return;
  }
  const Objs args{engine::Value(this), currCost};
  if (DoReduceCurrency) DoReduceCurrency->Invoke(args);
  DoReduceCurrencyEvent.raise(args);
}

void LevelBuffPurchaser::PurchaseConfirmed(const Objs& objs) {
  // The third argument names the payer. Several purchasers can listen to one wallet, and without
  // this test each of them would ask for a level after a single spend.
  if (objs.object<LevelBuffPurchaser>(2) != this) return;
  const Objs args{engine::Value(this)};
  if (DoUpgradeLevelBuff) DoUpgradeLevelBuff->Invoke(args);
  DoUpgradeLevelBuffEvent.raise(args);
}

void LevelBuffPurchaser::reflect(engine::TypeRegistry& r) {
  using Self = LevelBuffPurchaser;
  r.type<Self, engine::Component>("LevelBuffPurchaser")
      .field<&Self::startCurrencyAmount>("startCurrencyAmount")
      .field<&Self::costFactor>("costFactor")
      .field<&Self::currencyObject>("currencyObject")
      .field<&Self::toastMessage>("toastMessage")
      .field<&Self::saveFileName>("saveFileName")
      .field<&Self::OnCostUpdate>("OnCostUpdate")
      .field<&Self::DoReduceCurrency>("DoReduceCurrency")
      .field<&Self::DoUpgradeLevelBuff>("DoUpgradeLevelBuff")
      .field<&Self::NotEnoughCurrency>("NotEnoughCurrency")
      .field<&Self::DoUpdateCost>("DoUpdateCost")
      .field<&Self::DoConfirmPurchase>("DoConfirmPurchase")
      .event<&Self::OnCostUpdateEvent>("OnCostUpdateEvent")
      .event<&Self::DoReduceCurrencyEvent>("DoReduceCurrencyEvent")
      .event<&Self::DoUpgradeLevelBuffEvent>("DoUpgradeLevelBuffEvent")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::UpdateCost)>("UpdateCost")
      .handler<&Self::PurchaseConfirmed>("PurchaseConfirmed")
      .operation<static_cast<void (Self::*)()>(&Self::UpdateCost)>("UpdateCost")
      .operation<&Self::Upgrade>("Upgrade");
}
