#include "game/inventory/RandomUISlotManager.h"

#include "engine/core/TypeBuilder.h"

void RandomUISlotManager::ShowItem() {
  for (std::size_t i = 0; i < uiItemSlots.size(); ++i) {
    auto* cell = dynamic_cast<TypeTagUIItemSlot*>(uiItemSlots[i].get());
    if (!cell) continue;
    if (ItemSlotRef picked = pickUnshown(UISlotManager::ShowItems(all, cell->tag), i)) {
      SetUiItemSlot(i, picked);
    } else {
      cell->Empty();
    }
  }
}

void RandomUISlotManager::reflect(engine::TypeRegistry& r) {
  r.type<RandomUISlotManager, UISlotManager>("RandomUISlotManager");
}
