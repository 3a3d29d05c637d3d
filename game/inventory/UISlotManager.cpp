/*
 * Fills a row of shop cells from the inventory and keeps one selected slot per item type. A tab
 * event picks type and tag, the list is fetched in the configured order, and the cells are filled
 * by position. A selection event passes through UpdateActiveItem, which deselects the previous
 * slot of that type and previews the new one. The map of active slots links both paths: it is
 * seeded once at the start, changed by selections and read when a tab opens.
 */
#include "game/inventory/UISlotManager.h"

#include "engine/core/TypeBuilder.h"

// The links last from creation to destruction, while a cell's own link follows its enabling.
void UISlotManager::onCreate() {
  DoShowItems.Register(this, "ShowItems");
  DoUpdateActiveItem.Register(this, "UpdateActiveItem");
}

void UISlotManager::onDestroy() {
  DoShowItems.Unregister();
  DoUpdateActiveItem.Unregister();
}

void UISlotManager::onStart() {
  InitActiveUiItemSlots();
}

void UISlotManager::InitActiveUiItemSlots() {
  if (!inventoryData) return;
  const auto unlocked =
      inventoryData->GetItemSlots(all, all, static_cast<std::int32_t>(ItemSlot::State::Unlocked));
  if (!unlocked) return;
  for (const ItemSlotRef& slot : *unlocked) {
    // Should two slots of one type be marked selected, the later one in the list wins. Slots
    // without item data have no type to file them under.
    if (slot->isSelected && slot->itemData()) activeUiItemSlots[slot->itemData()->type] = slot;
  }
}

void UISlotManager::preview(const ItemSlotRef& slot) {
  if (OnPreviewUpdate)
    OnPreviewUpdate->Invoke(Objs{engine::Value(this), engine::SharedRef::of(slot)});
}

void UISlotManager::ShowItems(const Objs& args) {
  // A missing type or tag falls back to the `all` text, which is passed to the inventory as the
  // filter.
  const std::string type = args.get<std::string>(1).value_or(all);
  const std::string tag = args.get<std::string>(2).value_or(all);
  // With the `all` filter nothing is found unless an item's own type is that text, so the preview
  // then stays as it was.
  if (auto active = activeUiItemSlots.find(type); active != activeUiItemSlots.end())
    preview(active->second);
  SetUiItemSlots(ShowItems(type, tag));
}

void UISlotManager::UpdateActiveItem(const Objs& args) {
  auto slot = args.shared<ItemSlot>(1);
  if (!slot || !slot->itemData()) return;
  // A reference into the map, so the old slot must be deselected and redrawn before the assignment
  // below replaces it. The first selection of a type creates an empty entry here.
  ItemSlotRef& active = activeUiItemSlots[slot->itemData()->type];
  // The same slot sent again must not be deselected. The new slot's own isSelected is left to the
  // sender, as ItemClicked does it.
  if (active && active != slot) {
    active->isSelected = false;
    for (const auto& cell : uiItemSlots)
      if (cell && cell->itemSlot == active) cell->AfterStateUpdated(*active);
  }
  active = slot;
  preview(slot);
}

ItemSlotList UISlotManager::ShowItems(const std::string& type, const std::string& tag) const {
  if (!inventoryData) return {};
  constexpr auto locked = static_cast<std::int32_t>(ItemSlot::State::Locked);
  constexpr auto unlocked = static_cast<std::int32_t>(ItemSlot::State::Unlocked);
  switch (show) {
    case Show::Locked:
      return inventoryData->GetItemSlots(type, tag, locked).value_or(ItemSlotList{});
    case Show::Unlocked:
      return inventoryData->GetItemSlots(type, tag, unlocked).value_or(ItemSlotList{});
    case Show::Mix:
      // Owned items come first: two unlocked and three locked slots fill cells 0 to 1 and 2 to 4.
      if (isSortLockedItemSlot) {
        ItemSlotList list =
            inventoryData->GetItemSlots(type, tag, unlocked).value_or(ItemSlotList{});
        const ItemSlotList rest =
            inventoryData->GetItemSlots(type, tag, locked).value_or(ItemSlotList{});
        list.insert(list.end(), rest.begin(), rest.end());
        return list;
      }
      return inventoryData->GetItemSlots(type, tag).value_or(ItemSlotList{});
  }
  // Reached when `show` holds a number outside its three named values.
  return {};
}

void UISlotManager::SetUiItemSlots(const ItemSlotList& list) {
  for (std::size_t i = 0; i < uiItemSlots.size(); ++i) {
    // Counts every cell visited, emptied ones too: nine cells and four items leave it at 8.
    lastIndexShown = static_cast<std::int32_t>(i);
    if (i < list.size()) {
      SetUiItemSlot(i, list[i]);
    } else if (uiItemSlots[i]) {
      uiItemSlots[i]->Empty();
    }
  }
}

void UISlotManager::SetUiItemSlot(std::size_t index, const ItemSlotRef& slot) {
  if (index < uiItemSlots.size() && uiItemSlots[index])
    uiItemSlots[index]->Show(static_cast<std::int32_t>(index), slot);
}

void UISlotManager::reflect(engine::TypeRegistry& r) {
  using Self = UISlotManager;
  // These numbers must stay equal to the values of the enum in the header.
  r.enumeration<Show>("Show", {{"Locked", 0}, {"Unlocked", 1}, {"Mix", 2}});
  r.type<Self, engine::Component>("UISlotManager")
      .field<&Self::inventoryData>("inventoryData")
      .field<&Self::uiItemSlots>("uiItemSlots")
      .field<&Self::OnPreviewUpdate>("OnPreviewUpdate")
      .field<&Self::DoShowItems>("DoShowItems")
      .field<&Self::DoUpdateActiveItem>("DoUpdateActiveItem")
      .field<&Self::showItemLimit>("showItemLimit")
      .field<&Self::show>("show")
      .field<&Self::isSortLockedItemSlot>("isSortLockedItemSlot")
      .field<&Self::all>("all")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::ShowItems)>("ShowItems")
      .handler<&Self::UpdateActiveItem>("UpdateActiveItem");
}
