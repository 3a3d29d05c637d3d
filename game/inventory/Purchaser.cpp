/*
 * Turns an accepted payment into a random unlocked item. UpdateTypeTag stores the tab's type and
 * tag, and a later Purchase event draws from the locked slots that match them, so the tab event
 * has to come first.
 */
#include "game/inventory/Purchaser.h"

#include "engine/core/TypeBuilder.h"
#include "game/inventory/RandomPick.h"

void Purchaser::onCreate() {
  DoPurchase.Register(this, "Purchase");
  DoUpdateTypeTag.Register(this, "UpdateTypeTag");
}

void Purchaser::onDestroy() {
  DoPurchase.Unregister();
  DoUpdateTypeTag.Unregister();
}

void Purchaser::UpdateTypeTag(const Objs& args) {
  type = args.get<std::string>(1).value_or("");
  tag = args.get<std::string>(2).value_or("");
}

void Purchaser::Purchase(const Objs& args) {
  // Without a purchaseBtn the payer is not checked and every Purchase event goes on to the draw.
  if (purchaseBtn && !purchaseBtn->paidFor(args)) return;
  Purchase(type, tag);
}

ItemSlotRef Purchaser::GetItemSlotRandomly(const ItemSlotList& list) {
  return list.empty() ? nullptr : list[randomIndex(list.size())];
}

void Purchaser::Purchase(const std::string& ofType, const std::string& ofTag) {
  if (!inventoryData) return;
  constexpr auto locked = static_cast<std::int32_t>(ItemSlot::State::Locked);
  const auto list = inventoryData->GetItemSlots(ofType, isAllTagReward ? all : ofTag, locked);
  ItemSlotRef slot = list ? GetItemSlotRandomly(*list) : nullptr;
  // When nothing is locked the purchase ends here, with no change and no OnPurchased.
  if (!slot) return;
  slot->state = ItemSlot::State::Unlocked;
  slot->isSelected = true;
  // The slot already says Unlocked at this point, so the state it had before is passed separately.
  // The event follows last, so listeners receive the slot after the update.
  inventoryData->UpdateDictonary(locked, slot);
  if (OnPurchased) OnPurchased->Invoke(Objs{engine::Value(this), engine::SharedRef::of(slot)});
}

void Purchaser::reflect(engine::TypeRegistry& r) {
  using Self = Purchaser;
  r.type<Self, engine::Component>("Purchaser")
      .field<&Self::inventoryData>("inventoryData")
      .field<&Self::isAllTagReward>("isAllTagReward")
      .field<&Self::OnPurchased>("OnPurchased")
      .field<&Self::DoPurchase>("DoPurchase")
      .field<&Self::DoUpdateTypeTag>("DoUpdateTypeTag")
      .field<&Self::purchaseBtn>("purchaseBtn")
      .field<&Self::all>("all")
      .handler<&Self::UpdateTypeTag>("UpdateTypeTag")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::Purchase)>("Purchase");
}
