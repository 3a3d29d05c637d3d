/*
 * Describes items to the type registry under the field names given here. PurchaseItem names
 * ItemData as its base, so it lists only the two fields it adds.
 */
#include "game/inventory/ItemData.h"

#include "engine/core/TypeBuilder.h"

void ItemData::reflect(engine::TypeRegistry& r) {
  r.type<ItemData, engine::DataAsset>("ItemData")
      .field<&ItemData::id>("id")
      .field<&ItemData::name>("name")
      .field<&ItemData::type>("type")
      .field<&ItemData::tag>("tag")
      .field<&ItemData::look>("look");
}

void PurchaseItem::reflect(engine::TypeRegistry& r) {
  r.type<PurchaseItem, ItemData>("PurchaseItem")
      .field<&PurchaseItem::currencyType>("currencyType")
      .field<&PurchaseItem::price>("price");
}
