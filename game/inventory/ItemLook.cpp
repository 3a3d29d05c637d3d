/*
 * Finds the first selected, unlocked item of one type that has a look and copies that look onto
 * the target material.
 */
#include "game/inventory/ItemLook.h"

#include "engine/core/TypeBuilder.h"

void ItemLook::Apply() {
  if (!inventoryData || !look) return;
  const auto owned = inventoryData->GetItemSlots(
      type, inventoryData->all, static_cast<std::int32_t>(ItemSlot::State::Unlocked));
  if (!owned) return;
  for (const ItemSlotRef& slot : *owned) {
    const engine::Material* worn = slot->isSelected ? slot->itemData()->look.get() : nullptr;
    // A selected item without a look does not end the search; a later selected one may still
    // supply it.
    if (!worn) continue;
    look->baseColor = worn->baseColor;
    look->emissionColor = worn->emissionColor;
    look->mainTexture = worn->mainTexture;
    look->mainTextureScale = worn->mainTextureScale;
    look->specular = worn->specular;
    look->smoothness = worn->smoothness;
    // The first match wins, so list order decides between several selected items.
    return;
  }
}

void ItemLook::reflect(engine::TypeRegistry& r) {
  r.type<ItemLook, engine::Component>("ItemLook")
      .field<&ItemLook::inventoryData>("inventoryData")
      .field<&ItemLook::type>("type")
      .field<&ItemLook::look>("look");
}
