// A small item database and inventory in a temporary content folder, and a data folder of its
// own, for the inventory and shop tests. Items by position: 0 Silver Hat, 1 Gold Hat,
// 2 Silver Shirt, 3 Gold Shirt, 4 a coin pack (type "currency").
#pragma once

#include "engine/core/AssetDatabase.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "game/inventory/InventoryData.h"
#include "tests/support/Headless.h"

#include <filesystem>

namespace inventory_rig {

namespace fs = std::filesystem;
using State = ItemSlot::State;

class InventoryRig : public testing_support::HeadlessWithContent {
 public:
  InventoryRig() {
    const char* items[][4] = {{"SilverHat", "Silver Hat", "Hat", "Silver"},
                              {"GoldHat", "Gold Hat", "Hat", "Gold"},
                              {"SilverShirt", "Silver Shirt", "Shirt", "Silver"},
                              {"GoldShirt", "Gold Shirt", "Shirt", "Gold"},
                              {"CoinPack", "Coin Pack", "currency", "Small"}};
    std::string list;
    for (int i = 0; i < 5; ++i) {
      content().write(std::string("assets/inv/") + items[i][0] + ".json",
                      std::string(R"({"class": "ItemData", "fields": {"id": )") +
                          std::to_string(100 + i) + R"(, "name": ")" + items[i][1] +
                          R"(", "type": ")" + items[i][2] + R"(", "tag": ")" + items[i][3] +
                          "\"}}");
      list += std::string(i ? ", " : "") + "\"asset:inv/" + items[i][0] + "\"";
    }
    content().write("assets/inv/Database.json",
                    R"({"class": "ItemDatabase", "fields": {"itemDatas": [)" + list + "]}}");
    // Locked Silver Hat, unlocked and selected Gold Hat, locked Silver Shirt.
    content().write("assets/inv/Inventory.json", R"({"class": "InventoryData", "fields": {
      "buildDBLocation": "inv/Database",
      "itemSlots": [{"id": 0}, {"id": 1, "state": "Unlocked", "isSelected": true}, {"id": 2}]}})");
    inventory = rt().assets().get<InventoryData>("inv/Inventory");
  }

  // Replaces the slots with (position, state) pairs and rebuilds the views.
  void slots(std::initializer_list<std::pair<std::int32_t, State>> entries) {
    inventory->itemSlots.clear();
    for (const auto& [id, state] : entries)
      inventory->itemSlots.push_back(std::make_shared<ItemSlot>(id, nullptr, 0, state, false));
    inventory->Init();
  }
  ItemSlotRef& slot(std::size_t i) { return inventory->itemSlots.at(i); }

  // The names of the items in a list; "none" for no list.
  static std::string names(const std::optional<ItemSlotList>& list) {
    if (!list) return "none";
    std::string s;
    for (const ItemSlotRef& slot : *list)
      s += (s.empty() ? "" : ", ") + (slot->itemData() ? slot->itemData()->name : "?");
    return s;
  }

  static void link(Tamsel::Events::RegisterEvent& record, Tamsel::Events::EventObject& speaker) {
    Tamsel::Events::EventData entry;
    entry.speaker = &speaker;
    entry.eventName = "OnResponse";
    record.list.push_back(entry);
  }
  Tamsel::Events::EventObject& event(const std::string& name) {
    return rt().assets().create<Tamsel::Events::EventObject>(name);
  }

  InventoryData* inventory = nullptr;

 private:
};

}  // namespace inventory_rig
