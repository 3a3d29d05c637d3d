/*
 * Rebuilds two lookup maps from the item list and answers position lookups from them.
 */
#include "game/inventory/ItemDatabase.h"

#include "engine/core/TypeBuilder.h"

void ItemDatabase::Init() {
  getItem.clear();
  getId.clear();
  for (std::size_t i = 0; i < itemDatas.size(); ++i) {
    const auto position = static_cast<std::int32_t>(i);
    getItem[position] = itemDatas[i];
    // A null entry keeps its position but gets no id; an item listed at 1 and 4 ends up with 4.
    if (itemDatas[i]) getId[itemDatas[i].get()] = position;
  }
}

ItemData* ItemDatabase::itemAt(std::int32_t position) const {
  auto it = getItem.find(position);
  return it == getItem.end() ? nullptr : it->second.get();
}

void ItemDatabase::reflect(engine::TypeRegistry& r) {
  r.type<ItemDatabase, engine::DataAsset>("ItemDatabase")
      .field<&ItemDatabase::itemDatas>("itemDatas");
}
