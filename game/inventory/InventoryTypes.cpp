#include "game/inventory/InventoryTypes.h"

#include "game/inventory/InventoryData.h"
#include "game/inventory/InventoryManager.h"
#include "game/inventory/ItemData.h"
#include "game/inventory/ItemDatabase.h"
#include "game/inventory/ItemSlot.h"

void registerInventoryTypes(engine::TypeRegistry& r) {
  ItemData::reflect(r);
  PurchaseItem::reflect(r);
  ItemDatabase::reflect(r);
  ItemSlot::reflect(r);
  InventoryData::reflect(r);
  InventoryManager::reflect(r);
}
