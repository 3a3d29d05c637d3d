// The player's slots, one per ownable item, and the views the shop asks: type -> tag -> state
// -> slots, where "ALL" stands for every type or tag and -1 for every state. Each view keeps the
// order of `itemSlots`. Slots are shared: the views, the shop's cells and event arguments hold the
// same record.
#pragma once

#include "game/inventory/ItemDatabase.h"
#include "game/inventory/ItemSlot.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using ItemSlotRef = std::shared_ptr<ItemSlot>;
using ItemSlotList = std::vector<ItemSlotRef>;

class InventoryData : public engine::DataAsset {
 public:
  std::string fileName = "InventoryData";
  std::string editorDBLocation = "Assets/Game/Resources/Inventory Databases/Items Database.asset";
  std::string buildDBLocation = "Inventory Databases/Items Database";
  ItemSlotList itemSlots;
  std::map<std::string, std::map<std::string, std::map<std::int32_t, ItemSlotList>>> sortedItems;
  engine::Ref<ItemDatabase> database;
  std::string all = "ALL";
  std::int32_t allState = -1;

  void Init();
  // Loads the database at buildDBLocation and links every slot to its item.
  void InitDatabase();
  // Builds the views from empty; slots without an item are left out.
  void InitSortedItems();

  // Copies of a view: every state, or one. An empty tag means "ALL". No list when the view does
  // not exist.
  std::optional<ItemSlotList> GetItemSlots(const std::string& type, const std::string& tag) const;
  std::optional<ItemSlotList> GetItemSlots(const std::string& type, const std::string& tag,
                                           std::int32_t state) const;
  // Re-files a slot whose state has just changed from `stateFrom`.
  void UpdateDictonary(std::int32_t stateFrom, const ItemSlotRef& itemSlot);

  static void reflect(engine::TypeRegistry& r);

 private:
  std::optional<ItemSlotList> view(const std::string& type, const std::string& tag,
                                   std::int32_t state) const;
};
