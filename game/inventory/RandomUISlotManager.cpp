/*
 * Fills each type-and-tag cell with a random item of its tag and empties the cells that have no
 * match.
 */
#include "game/inventory/RandomUISlotManager.h"

#include "engine/core/TypeBuilder.h"
#include "game/inventory/RandomPick.h"

void RandomUISlotManager::ShowItem() {
  for (std::size_t i = 0; i < uiItemSlots.size(); ++i) {
    auto* cell = dynamic_cast<TypeTagUIItemSlot*>(uiItemSlots[i].get());
    if (!cell) continue;
    const ItemSlotList list = UISlotManager::ShowItems(all, cell->tag);
    if (list.empty()) {
      cell->Empty();
    } else {
      // Each cell draws on its own, so cells with the same tag can show the same item.
      SetUiItemSlot(i, list[randomIndex(list.size())]);
    }
  }
}

void RandomUISlotManager::reflect(engine::TypeRegistry& r) {
  r.type<RandomUISlotManager, UISlotManager>("RandomUISlotManager");
}
