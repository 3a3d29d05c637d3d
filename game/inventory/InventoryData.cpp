/*
 * Links inventory slots to database items and files them in nested maps by type, tag and state, so
 * that a shop page is a lookup and not a search. Init must link before it sorts, because sorting
 * reads each slot's item. The maps hold shared pointers to the slots in itemSlots, and a state
 * change has to be reported through UpdateDictonary to move a slot between lists.
 */
#include "game/inventory/InventoryData.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"

#include <algorithm>
#include <spdlog/spdlog.h>

void InventoryData::Init() {
  InitDatabase();
  InitSortedItems();
}

void InventoryData::InitDatabase() {
  database = engine::runtime().assets().get<ItemDatabase>(buildDBLocation);
  if (!database)
    spdlog::error("InventoryData '{}': no item database at '{}'", name(), buildDBLocation);
  for (const ItemSlotRef& slot : itemSlots) {
    if (!slot) continue;
    // Without a database each link is cleared, so no old item pointer stays and the views come out
    // empty.
    slot->_itemData = database ? database->itemAt(slot->id) : nullptr;
    if (database && !slot->_itemData)
      spdlog::error("InventoryData '{}': slot id {} is no item of the database", name(), slot->id);
  }
}

void InventoryData::InitSortedItems() {
  sortedItems.clear();
  for (const ItemSlotRef& slot : itemSlots) {
    const ItemData* item = slot ? slot->itemData() : nullptr;
    if (!item) continue;
    // Each slot lands in eight lists. A "Silver" "Puck" in state 2 is filed under Puck or ALL,
    // Silver or ALL, and 2 or -1.
    for (const std::string& t : {item->type, all}) {
      for (const std::string& g : {item->tag, all}) {
        for (std::int32_t s : {static_cast<std::int32_t>(slot->state), allState})
          sortedItems[t][g][s].push_back(slot);
      }
    }
  }
}

std::optional<ItemSlotList> InventoryData::view(const std::string& type, const std::string& tag,
                                                std::int32_t state) const {
  auto byType = sortedItems.find(type);
  if (byType == sortedItems.end()) return std::nullopt;
  // Only the tag has a default; an empty type is looked up as it stands.
  auto byTag = byType->second.find(tag.empty() ? all : tag);
  if (byTag == byType->second.end()) return std::nullopt;
  auto byState = byTag->second.find(state);
  if (byState == byTag->second.end()) return std::nullopt;
  // A list emptied by UpdateDictonary still exists, so callers may get an empty list as well as no
  // list.
  return byState->second;
}

std::optional<ItemSlotList> InventoryData::GetItemSlots(const std::string& type,
                                                        const std::string& tag) const {
  return view(type, tag, allState);
}

std::optional<ItemSlotList> InventoryData::GetItemSlots(const std::string& type,
                                                        const std::string& tag,
                                                        std::int32_t state) const {
  spdlog::debug("Get Item List : Type : {} Tag : {} State : {}", type, tag, state);
  return view(type, tag, state);
}

void InventoryData::UpdateDictonary(std::int32_t stateFrom, const ItemSlotRef& itemSlot) {
  const ItemData* item = itemSlot ? itemSlot->itemData() : nullptr;
  if (!item) return;
  // The slot's state must already hold the new value when this is called, since the target list is
  // read from it.
  const auto stateTo = static_cast<std::int32_t>(itemSlot->state);
  for (const std::string& t : {item->type, all}) {
    for (const std::string& g : {item->tag, all}) {
      auto& byState = sortedItems[t][g];
      // Slots are matched by pointer, so an equal copy of a slot would not be removed. The
      // all-states lists need no change, as the slot belongs there in either state.
      if (auto from = byState.find(stateFrom); from != byState.end())
        std::erase(from->second, itemSlot);
      byState[stateTo].push_back(itemSlot);
    }
  }
}

void InventoryData::reflect(engine::TypeRegistry& r) {
  using Self = InventoryData;
  r.type<Self, engine::DataAsset>("InventoryData")
      .field<&Self::fileName>("fileName")
      .field<&Self::editorDBLocation>("editorDBLocation")
      .field<&Self::buildDBLocation>("buildDBLocation")
      .field<&Self::itemSlots>("itemSlots")
      .field<&Self::all>("all")
      .field<&Self::allState>("allState");
}
