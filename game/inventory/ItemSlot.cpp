/*
 * Builds inventory entries and describes their layout to both the type registry and NrbfRecords.
 */
#include "game/inventory/ItemSlot.h"

#include "engine/core/TypeBuilder.h"
#include "game/persistence/NrbfRecords.h"

// `id` and `itemData` are stored as given and not compared, so the caller has to pass the item
// that sits at position `id`.
ItemSlot::ItemSlot(std::int32_t id, ItemData* itemData, std::int32_t amount, State state,
                   bool isSelected)
    : id(id), _itemData(itemData), amount(amount), state(state), isSelected(isSelected) {}

void ItemSlot::reflect(engine::TypeRegistry& r) {
  r.enumeration<State>("ItemSlot.State", {{"Locked", 0}, {"Unlocked", 1}});
  r.type<ItemSlot>("ItemSlot")
      .field<&ItemSlot::id>("id")
      .field<&ItemSlot::_itemData>("_itemData")
      .field<&ItemSlot::amount>("amount")
      .field<&ItemSlot::state>("state")
      .field<&ItemSlot::isSelected>("isSelected");
  NrbfRecords::instance().enumeration<State>("State");
  NrbfRecords::instance().record<ItemSlot>();
  NrbfRecords::instance().list<ItemSlot>();
}
