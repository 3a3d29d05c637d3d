/*
 * Draws one shop cell from an inventory slot and turns clicks on it into a selection. The grid
 * hands a slot to Show, which keeps it as shared state, so a click changes the same object the
 * inventory lists. ItemClicked marks the slot selected and announces it but plays no animation;
 * the look follows when an "UpdateItemSlot" event carrying that slot comes back.
 */
#include "game/inventory/UIItemSlot.h"

#include "engine/core/TypeBuilder.h"
#include "game/inventory/SpecificPurchaseBtn.h"

void UIItemSlot::onEnable() {
  DoUpdateItemSlot.Register(this, "UpdateItemSlot");
}

void UIItemSlot::onDisable() {
  DoUpdateItemSlot.Unregister();
}

void UIItemSlot::Empty() {
  itemSlot = nullptr;
  if (slotImage) slotImage->setEnabled(false);
  if (itemLabel) itemLabel->text.clear();
}

void UIItemSlot::Filled() {
  if (slotImage) slotImage->setEnabled(true);
}

// A null slot leaves the image on with an empty name, and ItemClicked then ignores it. An item
// without a look keeps the tint of the item shown before.
void UIItemSlot::Show(std::int32_t index, const ItemSlotRef& slot) {
  Filled();
  id = index;
  itemSlot = slot;
  const ItemData* item = slot ? slot->itemData() : nullptr;
  if (itemLabel) itemLabel->text = item ? item->name : std::string();
  if (slotImage && item && item->look) slotImage->color = item->look->baseColor;
  if (slot) AfterStateUpdated(*slot);
}

// A selected slot fires two triggers, its lock state first and the selected one last. Any state
// but Locked counts as unlocked.
void UIItemSlot::AfterStateUpdated(const ItemSlot& slot) {
  if (!itemAnim) return;
  itemAnim->SetTrigger(slot.state == ItemSlot::State::Locked ? lockedAnimTrigger
                                                             : unlockedAnimTrigger);
  if (slot.isSelected) itemAnim->SetTrigger(selectedAnimTrigger);
}

void UIItemSlot::ItemClicked() {
  // The isSelected test makes a repeated click on the same item announce nothing.
  if (!itemSlot || itemSlot->state != ItemSlot::State::Unlocked || itemSlot->isSelected) return;
  // Set before the event goes out, so listeners already see the slot as selected.
  itemSlot->isSelected = true;
  if (OnSlotItemUpdated)
    OnSlotItemUpdated->Invoke(Objs{engine::Value(this), engine::SharedRef::of(itemSlot)});
}

void UIItemSlot::UpdateItemSlot(const Objs& args) {
  auto slot = args.shared<ItemSlot>(1);
  // Compares the slot objects, not their contents, since the event may be about another cell's
  // slot.
  if (slot && slot == itemSlot) AfterStateUpdated(*slot);
}

void UIItemSlot::reflect(engine::TypeRegistry& r) {
  using Self = UIItemSlot;
  r.type<Self, engine::Component>("UIItemSlot")
      .field<&Self::slotImage>("slotImage")
      .field<&Self::itemLabel>("itemLabel")
      .field<&Self::itemAnim>("itemAnim")
      .field<&Self::OnSlotItemUpdated>("OnSlotItemUpdated")
      .field<&Self::DoUpdateItemSlot>("DoUpdateItemSlot")
      .field<&Self::lockedAnimTrigger>("lockedAnimTrigger")
      .field<&Self::unlockedAnimTrigger>("unlockedAnimTrigger")
      .field<&Self::selectedAnimTrigger>("selectedAnimTrigger")
      .handler<&Self::UpdateItemSlot>("UpdateItemSlot")
      .operation<&Self::Empty>("Empty")
      .operation<&Self::Filled>("Filled")
      .operation<&Self::ItemClicked>("ItemClicked");
}

void TagUIItemSlot::reflect(engine::TypeRegistry& r) {
  r.type<TagUIItemSlot, UIItemSlot>("TagUIItemSlot")
      .field<&TagUIItemSlot::tag>("tag")
      .field<&TagUIItemSlot::specificPurchase>("specificPurchase");
}

void TypeTagUIItemSlot::reflect(engine::TypeRegistry& r) {
  r.type<TypeTagUIItemSlot, UIItemSlot>("TypeTagUIItemSlot")
      .field<&TypeTagUIItemSlot::type>("type")
      .field<&TypeTagUIItemSlot::tag>("tag");
}
