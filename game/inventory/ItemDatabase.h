// Every item in a fixed order. The inventory names an item by its position in `itemDatas`
// (0-based), not by ItemData::id; the two maps are rebuilt whenever the asset is loaded.
#pragma once

#include "game/inventory/ItemData.h"

#include <map>
#include <vector>

class ItemDatabase : public engine::DataAsset {
 public:
  std::vector<engine::Ref<ItemData>> itemDatas;
  std::map<std::int32_t, engine::Ref<ItemData>> getItem;  // position -> item
  std::map<const ItemData*, std::int32_t> getId;          // item -> position

  void onEnable() override { Init(); }
  void Init();
  // The item at `position`; null when there is none.
  ItemData* itemAt(std::int32_t position) const;

  static void reflect(engine::TypeRegistry& r);
};
