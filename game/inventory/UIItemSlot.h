// One cell of a shop grid: the inventory slot it shows, its locked, unlocked and selected looks
// (animator triggers), and the click that selects an owned item. Besides the image the cell shows
// the item's name and tints the image with the item's look.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "game/inventory/InventoryData.h"

class SpecificPurchaseBtn;

class UIItemSlot : public engine::Component {
 public:
  std::int32_t id = 0;
  ItemSlotRef itemSlot;
  engine::Ref<engine::ui::Image> slotImage;
  engine::Ref<engine::ui::Label> itemLabel;  // the item's name; optional
  engine::Ref<engine::Animator> itemAnim;
  engine::Ref<Tamsel::Events::EventObject> OnSlotItemUpdated;  // [cell, slot] on a selection
  Tamsel::Events::RegisterEvent DoUpdateItemSlot;
  std::string lockedAnimTrigger = "locked", unlockedAnimTrigger = "unlocked",
              selectedAnimTrigger = "selected";

  void onEnable() override;
  void onDisable() override;

  // Shows nothing and lets go of its slot, so a click or look update reaches no hidden item.
  void Empty();
  void Filled();
  // Shows `slot` in this cell as cell `index` of its grid.
  void Show(std::int32_t index, const ItemSlotRef& slot);
  void AfterStateUpdated(const ItemSlot& slot);
  // Selects an owned, unselected item; other clicks are ignored.
  void ItemClicked();
  // "UpdateItemSlot" [sender, slot]: replays the look when slot is this cell's.
  void UpdateItemSlot(const Objs& args);

  static void reflect(engine::TypeRegistry& r);
};

// A cell with a tag of its own and the buy button bound to it.
class TagUIItemSlot : public UIItemSlot {
 public:
  std::string tag;
  engine::Ref<SpecificPurchaseBtn> specificPurchase;

  static void reflect(engine::TypeRegistry& r);
};

// A cell of the random grids: what type and tag of item it offers.
class TypeTagUIItemSlot : public UIItemSlot {
 public:
  std::string type, tag;

  static void reflect(engine::TypeRegistry& r);
};
