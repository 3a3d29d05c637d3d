#pragma once

#include "engine/core/TypeRegistry.h"
#include "game/inventory/ItemData.h"

// One entry of the inventory. The item link is not saved: it is restored from `id`, the item's
// position in the database.
struct ItemSlot {
  enum class State : std::int32_t { Locked = 0, Unlocked = 1 };

  std::int32_t id = 0;
  engine::Ref<ItemData> _itemData;
  std::int32_t amount = 0;
  State state = State::Locked;
  bool isSelected = false;

  ItemSlot() = default;
  ItemSlot(std::int32_t id, ItemData* itemData, std::int32_t amount, State state, bool isSelected);

  ItemData* itemData() const { return _itemData.get(); }

  static void reflect(engine::TypeRegistry& r);
};
