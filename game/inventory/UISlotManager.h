// A shop grid: fills its cells in order with the items of the type and tag chosen by the tabs
// ("ShowItems" [sender, type, tag]), shown as locked, unlocked or both, and keeps the selected
// item of each type ("UpdateActiveItem" [sender, slot]), which it offers as the preview.
#pragma once

#include "engine/core/Component.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "game/inventory/InventoryData.h"
#include "game/inventory/UIItemSlot.h"

#include <map>

enum class Show : std::int32_t { Locked = 0, Unlocked = 1, Mix = 2 };

class UISlotManager : public engine::Component {
 public:
  engine::Ref<InventoryData> inventoryData;
  std::vector<engine::Ref<UIItemSlot>> uiItemSlots;
  engine::Ref<Tamsel::Events::EventObject> OnPreviewUpdate;  // [manager, slot]
  Tamsel::Events::RegisterEvent DoShowItems, DoUpdateActiveItem;
  std::int32_t showItemLimit = 9;  // carried; the grid's cells bound what is shown
  Show show = Show::Locked;
  bool isSortLockedItemSlot = false;
  std::string all = "ALL";
  std::map<std::string, ItemSlotRef> activeUiItemSlots;  // type -> its selected slot
  std::int32_t lastIndexShown = 0;

  void onCreate() override;
  void onDestroy() override;
  void onStart() override;

  // Records the selected slot of every type.
  void InitActiveUiItemSlots();
  virtual void ShowItems(const Objs& args);
  void UpdateActiveItem(const Objs& args);
  // The slots of type and tag in the order `show` asks for; empty when there are none.
  ItemSlotList ShowItems(const std::string& type, const std::string& tag) const;
  // Fills the cells in order; cells past the list are emptied, slots past the cells not shown.
  virtual void SetUiItemSlots(const ItemSlotList& list);
  void SetUiItemSlot(std::size_t index, const ItemSlotRef& slot);

  static void reflect(engine::TypeRegistry& r);

 protected:
  void preview(const ItemSlotRef& slot);
  // A random entry of `list` that none of the cells before `cell` shows, so a row offers an item
  // once; none when every entry is shown already.
  ItemSlotRef pickUnshown(ItemSlotList list, std::size_t cell) const;
};
