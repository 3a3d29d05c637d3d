/*
 * Gathers the reflection of the inventory classes in a single call, so that start-up code needs
 * only one function and not each class's header.
 */
#include "game/inventory/InventoryTypes.h"

#include "game/inventory/CommonPreviewManager.h"
#include "game/inventory/CurrencyPack.h"
#include "game/inventory/HorizontalTabPageContent.h"
#include "game/inventory/InventoryData.h"
#include "game/inventory/InventoryManager.h"
#include "game/inventory/ItemData.h"
#include "game/inventory/ItemDatabase.h"
#include "game/inventory/ItemLook.h"
#include "game/inventory/ItemSlot.h"
#include "game/inventory/PurchaseBtn.h"
#include "game/inventory/PurchaseBtnHandler.h"
#include "game/inventory/Purchaser.h"
#include "game/inventory/RandomUISlotManager.h"
#include "game/inventory/SelectiveRareUIItemSlotManager.h"
#include "game/inventory/SpecificPurchaseBtn.h"
#include "game/inventory/Tab.h"
#include "game/inventory/TabController.h"
#include "game/inventory/TagController.h"
#include "game/inventory/UIItemSlot.h"
#include "game/inventory/UISlotManager.h"

// A new inventory class needs its include above and its reflect call here, since nothing in this
// function finds classes by itself. Among the classes that name a base here, the base comes first:
// ItemData before PurchaseItem and CurrencyPack, and CommonPreviewManager before
// SpecificPreviewManager. Keep that order when adding a derived class. The RewardID used by
// CurrencyPack has its own reflect, which is not called from here.
void registerInventoryTypes(engine::TypeRegistry& r) {
  ItemData::reflect(r);
  PurchaseItem::reflect(r);
  CurrencyPack::reflect(r);
  ItemDatabase::reflect(r);
  ItemSlot::reflect(r);
  InventoryData::reflect(r);
  InventoryManager::reflect(r);
  UIItemSlot::reflect(r);
  TagUIItemSlot::reflect(r);
  TypeTagUIItemSlot::reflect(r);
  UISlotManager::reflect(r);
  RandomUISlotManager::reflect(r);
  SelectiveRareUIItemSlotManager::reflect(r);
  TagPrice::reflect(r);
  PurchaseBtn::reflect(r);
  SpecificPurchaseBtn::reflect(r);
  Purchaser::reflect(r);
  PurchaseBtnHandler::reflect(r);
  Tab::reflect(r);
  TabTags::reflect(r);
  TabController::reflect(r);
  TabTagController::reflect(r);
  TagController::reflect(r);
  CommonPreviewManager::reflect(r);
  SpecificPreviewManager::reflect(r);
  ItemLook::reflect(r);
  CurrencyPackPayout::reflect(r);
  HorizontalTabPageContent::reflect(r);
}
