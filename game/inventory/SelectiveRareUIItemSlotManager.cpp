/*
 * Marks random cells as rare, gives untyped cells a currency offer, then fills each cell with a
 * random item matching its type and tag.
 */
#include "game/inventory/SelectiveRareUIItemSlotManager.h"

#include "engine/core/TypeBuilder.h"
#include "game/inventory/RandomPick.h"

void SelectiveRareUIItemSlotManager::ShowItems(const Objs&) {
  // Cells are drawn with replacement: with `rareItems` at 2, both draws may hit the same cell and
  // mark just one.
  for (std::int32_t n = 0; n < rareItems && !uiItemSlots.empty(); ++n) {
    if (auto* cell =
            dynamic_cast<TypeTagUIItemSlot*>(uiItemSlots[randomIndex(uiItemSlots.size())].get())) {
      cell->type = all;
      cell->tag = rareTag;
    }
  }
  for (std::size_t i = 0; i < uiItemSlots.size(); ++i) {
    auto* cell = dynamic_cast<TypeTagUIItemSlot*>(uiItemSlots[i].get());
    if (!cell) continue;
    // Without currencyTags there is nothing to draw, so the cell keeps its empty type for the
    // query.
    if (cell->type.empty() && !currencyTags.empty()) {
      cell->type = currencyType;
      cell->tag = currencyTags[randomIndex(currencyTags.size())];
    }
    const ItemSlotList list = UISlotManager::ShowItems(cell->type, cell->tag);
    if (list.empty()) {
      cell->Empty();
      continue;
    }
    // The preview below depends on the cell's tag, not on this call's draws, so cells marked
    // earlier preview too.
    const ItemSlotRef& picked = list[randomIndex(list.size())];
    // A rare offer previews the item it brings.
    if (cell->tag == rareTag) preview(picked);
    SetUiItemSlot(i, picked);
  }
}

void SelectiveRareUIItemSlotManager::reflect(engine::TypeRegistry& r) {
  using Self = SelectiveRareUIItemSlotManager;
  r.type<Self, UISlotManager>("SelectiveRareUIItemSlotManager")
      .field<&Self::rareItems>("rareItems")
      .field<&Self::rareTag>("rareTag")
      .field<&Self::currencyType>("currencyType")
      .field<&Self::currencyTags>("currencyTags")
      .field<&Self::minZero>("minZero");
}
