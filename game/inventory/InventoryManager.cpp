/*
 * Moves inventory slots between the save file and the shared inventory asset. Saved slots are
 * plain values, so loading wraps each in a new shared record and saving copies them back out.
 */
#include "game/inventory/InventoryManager.h"

#include "engine/core/TypeBuilder.h"
#include "game/persistence/SaveUtility.h"

void InventoryManager::onCreate() {
  if (inventoryData) {
    // The configured slots are copied by value before the first Load, which replaces the asset's
    // list; they are the fallback when loading fails.
    initInventoryData.clear();
    for (const ItemSlotRef& slot : inventoryData->itemSlots)
      if (slot) initInventoryData.push_back(*slot);
  }
  DoLoad.Register(this, "Load");
  DoSave.Register(this, "Save");
  Load();
}

void InventoryManager::onDestroy() {
  DoLoad.Unregister();
  DoSave.Unregister();
}

void InventoryManager::Load() {
  if (!inventoryData) return;
  std::vector<ItemSlot> saved;
  const bool loaded =
      Tamsel::Utility::SaveUtility::LoadFromBinaryFormatter(inventoryData->fileName, saved);
  ItemSlotList slots;
  // A successful load of an empty list counts as loaded and gives an empty inventory.
  for (const ItemSlot& slot : loaded ? saved : initInventoryData)
    slots.push_back(std::make_shared<ItemSlot>(slot));
  inventoryData->itemSlots = std::move(slots);
  // The new slots need their items linked and the views rebuilt, or the views would still hold the
  // previous records.
  inventoryData->Init();
}

void InventoryManager::Save() {
  if (!inventoryData) return;
  std::vector<ItemSlot> slots;
  for (const ItemSlotRef& slot : inventoryData->itemSlots)
    if (slot) slots.push_back(*slot);
  Tamsel::Utility::SaveUtility::SaveAsBinaryFormatter(slots, inventoryData->fileName);
}

void InventoryManager::reflect(engine::TypeRegistry& r) {
  using Self = InventoryManager;
  r.type<Self, engine::Component>("InventoryManager")
      .field<&Self::DoLoad>("DoLoad")
      .field<&Self::DoSave>("DoSave")
      .field<&Self::inventoryData>("inventoryData")
      .field<&Self::itemDatabase>("itemDatabase")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::Load)>("Load")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::Save)>("Save");
}
