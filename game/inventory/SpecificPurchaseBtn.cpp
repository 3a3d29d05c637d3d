/*
 * Sells the one item shown in a linked cell. A click sets purchaseClicked and requests payment;
 * the Purchase event then unlocks the slot if the flag is set and this button was the payer.
 * Currency items are locked again for the next sale, while other items are passed to the inventory
 * and the button is disabled.
 */
#include "game/inventory/SpecificPurchaseBtn.h"

#include "engine/core/TypeBuilder.h"

namespace {
const std::string kCurrencyType = "currency";
}

void SpecificPurchaseBtn::onCreate() {
  // Replaces the base onCreate without calling it, so this button does not register for
  // CheckLockedItem. Purchase stays registered until onDestroy, whereas "Active" is registered
  // only while enabled.
  DoPurchase.Register(this, "Purchase");
}

void SpecificPurchaseBtn::onDestroy() {
  DoPurchase.Unregister();
}

void SpecificPurchaseBtn::onEnable() {
  DoActive.Register(this, "Active");
}

void SpecificPurchaseBtn::onDisable() {
  DoActive.Unregister();
}

void SpecificPurchaseBtn::ButtonClicked() {
  const ItemSlot* slot = typeTagUIItemSlot ? typeTagUIItemSlot->itemSlot.get() : nullptr;
  if (!enabled() || !slot || !slot->itemData()) return;
  // An owned item cannot be bought again, but a currency item passes in either state.
  if (slot->state == ItemSlot::State::Unlocked && slot->itemData()->type != kCurrencyType) return;
  // Set before the request, because an answer that arrives during the request is ignored unless
  // the flag is already up.
  purchaseClicked = true;
  requestPayment();
}

void SpecificPurchaseBtn::Active() {
  setActiveLook(true);
}

void SpecificPurchaseBtn::Deactive() {
  setEnabled(false);
  if (OnDeactivate) OnDeactivate->Invoke(Objs{engine::Value(this)});
}

void SpecificPurchaseBtn::Purchase(const Objs& args) {
  if (!purchaseClicked || !paidFor(args)) return;
  // Cleared before the unlock, so a second spend event for the same click buys nothing.
  purchaseClicked = false;
  Purchase(typeTagUIItemSlot.get());
}

void SpecificPurchaseBtn::Purchase(TypeTagUIItemSlot* cell) {
  ItemSlotRef slot = cell ? cell->itemSlot : nullptr;
  if (!slot || !slot->itemData()) return;
  slot->state = ItemSlot::State::Unlocked;
  if (OnItemSlotUpdated)
    OnItemSlotUpdated->Invoke(Objs{engine::Value(this), engine::SharedRef::of(slot)});
  if (slot->itemData()->type == kCurrencyType) {
    // Locked again only after OnItemSlotUpdated, so its listeners see the slot as Unlocked.
    // Returning here keeps the button enabled and skips the inventory update.
    slot->state = ItemSlot::State::Locked;
    setActiveLook(false);
    return;
  }
  if (inventoryData)
    inventoryData->UpdateDictonary(static_cast<std::int32_t>(ItemSlot::State::Locked), slot);
  Deactive();
}

void SpecificPurchaseBtn::PlayActive(const Objs&) {
  if (animator) animator->SetTrigger(animParam);
}

void SpecificPurchaseBtn::reflect(engine::TypeRegistry& r) {
  using Self = SpecificPurchaseBtn;
  r.type<Self, PurchaseBtn>("SpecificPurchaseBtn")
      .field<&Self::typeTagUIItemSlot>("typeTagUIItemSlot")
      .field<&Self::animator>("animator")
      .field<&Self::animParam>("animParam")
      .field<&Self::OnItemSlotUpdated>("OnItemSlotUpdated")
      .field<&Self::OnDeactivate>("OnDeactivate")
      .field<&Self::DoPurchase>("DoPurchase")
      .field<&Self::DoActive>("DoActive")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::Purchase)>("Purchase")
      .handler<&Self::PlayActive>("Active");
}
