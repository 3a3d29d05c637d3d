#include "game/inventory/InventoryTypes.h"

#include "game/inventory/ItemSlot.h"

void registerInventoryTypes(engine::TypeRegistry& r) {
  ItemSlot::reflect(r);
}
