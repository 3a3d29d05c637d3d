#include "game/inventory/InventoryManager.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "game/persistence/SaveUtility.h"

#include <algorithm>
#include <fmt/format.h>
#include <optional>

void InventoryManager::onCreate() {
  if (inventoryData) {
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

namespace {

// A saved slot that names no item of the database: the file belongs to another item list.
std::optional<std::int32_t> unknownItem(const std::vector<ItemSlot>& slots,
                                        const ItemDatabase* database) {
  if (!database) return std::nullopt;  // nothing to judge by; the link step reports it
  for (const ItemSlot& slot : slots)
    if (!database->itemAt(slot.id)) return slot.id;
  return std::nullopt;
}

// Configured slots a save predates (items added to the shop since) join the saved ones as
// configured; a configured selection holds only for a type the save has nothing selected of.
void addMissingSlots(std::vector<ItemSlot>& saved, const std::vector<ItemSlot>& configured,
                     const ItemDatabase* database) {
  auto typeOf = [&](const ItemSlot& slot) -> const std::string* {
    const ItemData* item = database ? database->itemAt(slot.id) : nullptr;
    return item ? &item->type : nullptr;
  };
  auto selectedOfType = [&](const ItemSlot& slot) {
    const std::string* type = typeOf(slot);
    return !type || std::any_of(saved.begin(), saved.end(), [&](const ItemSlot& s) {
      const std::string* other = typeOf(s);
      return s.isSelected && other && *other == *type;
    });
  };
  for (const ItemSlot& slot : configured) {
    const bool present =
        std::any_of(saved.begin(), saved.end(), [&](const ItemSlot& s) { return s.id == slot.id; });
    if (present) continue;
    ItemSlot added = slot;
    if (added.isSelected && selectedOfType(added)) added.isSelected = false;
    saved.push_back(added);
  }
}

}  // namespace

void InventoryManager::Load() {
  if (!inventoryData) return;
  using Tamsel::Utility::SaveUtility;
  std::vector<ItemSlot> saved;
  bool loaded = SaveUtility::LoadFromBinaryFormatter(inventoryData->fileName, saved);
  if (loaded) {
    const auto* database =
        engine::runtime().assets().get<ItemDatabase>(inventoryData->buildDBLocation);
    if (auto id = unknownItem(saved, database)) {
      // Moved aside, so the save that follows keeps the player's file.
      SaveUtility::rejectContent(inventoryData->fileName + ".dat",
                                 fmt::format("slot id {} is no item of the database", *id));
      loaded = false;
    } else {
      addMissingSlots(saved, initInventoryData, database);
    }
  }
  ItemSlotList slots;
  for (const ItemSlot& slot : loaded ? saved : initInventoryData)
    slots.push_back(std::make_shared<ItemSlot>(slot));
  inventoryData->itemSlots = std::move(slots);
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
