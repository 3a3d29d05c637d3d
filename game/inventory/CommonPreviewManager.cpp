/*
 * Shows a sent item on the preview controls. The list overload of ShowItems unpacks the slot and
 * calls the virtual slot overload, where the specific manager filters by type before ChangePreview
 * writes the label and colour.
 */
#include "game/inventory/CommonPreviewManager.h"

#include "engine/core/TypeBuilder.h"
#include "game/inventory/ItemData.h"

#include <spdlog/spdlog.h>

void CommonPreviewManager::ShowItems(const Objs& args) {
  // This call is virtual, so the handler registered on the base class also reaches the specific
  // manager's filter.
  if (auto slot = args.shared<ItemSlot>(1)) ShowItems(*slot);
}

void CommonPreviewManager::ChangePreview(const ItemSlot& itemSlot) {
  const ItemData* item = itemSlot.itemData();
  if (!item) return;
  spdlog::debug("Previewed Item is {}", item->name);
  if (previewLabel) previewLabel->text = item->name;
  // An item without a look changes the label but leaves the image's colour alone.
  if (previewImage && item->look) previewImage->color = item->look->baseColor;
}

void SpecificPreviewManager::ShowItems(const ItemSlot& itemSlot) {
  // The item is tested first because a slot may have none; the type must match exactly, case
  // included.
  if (itemSlot.itemData() && itemSlot.itemData()->type == typeToShow) ChangePreview(itemSlot);
}

void CommonPreviewManager::reflect(engine::TypeRegistry& r) {
  using Self = CommonPreviewManager;
  r.type<Self, engine::Component>("CommonPreviewManager")
      .field<&Self::DoShowItems>("DoShowItems")
      .field<&Self::previewImage>("previewImage")
      .field<&Self::previewLabel>("previewLabel")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::ShowItems)>("ShowItems");
}

void SpecificPreviewManager::reflect(engine::TypeRegistry& r) {
  r.type<SpecificPreviewManager, CommonPreviewManager>("SpecificPreviewManager")
      .field<&SpecificPreviewManager::typeToShow>("typeToShow");
}
