#include "game/inventory/ItemSlot.h"

#include "game/persistence/NrbfRecords.h"

void ItemSlot::reflect(engine::TypeRegistry& r) {
  r.enumeration<State>("ItemSlot.State", {{"Locked", 0}, {"Unlocked", 1}});
  r.type<ItemSlot>("ItemSlot")
      .field<&ItemSlot::id>("id")
      .field<&ItemSlot::amount>("amount")
      .field<&ItemSlot::state>("state")
      .field<&ItemSlot::isSelected>("isSelected");
  NrbfRecords::instance().enumeration<State>("State");
  NrbfRecords::instance().record<ItemSlot>();
  NrbfRecords::instance().list<ItemSlot>();
}
