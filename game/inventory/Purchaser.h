// Unlocks a random locked item of the current tab's type and tag (of every tag with
// `isAllTagReward`) when a spend its buy button paid for has been accepted ("Purchase", linked to
// the wallet's OnSpend), selects it and announces it (OnPurchased [purchaser, slot]).
#pragma once

#include "engine/core/Component.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "game/inventory/InventoryData.h"
#include "game/inventory/PurchaseBtn.h"

class Purchaser : public engine::Component {
 public:
  engine::Ref<InventoryData> inventoryData;
  bool isAllTagReward = false;
  engine::Ref<Tamsel::Events::EventObject> OnPurchased;
  Tamsel::Events::RegisterEvent DoPurchase, DoUpdateTypeTag;
  // The button whose payments this purchaser turns into items; a spend another payer made (an
  // upgrade, another shop) unlocks nothing.
  engine::Ref<PurchaseBtn> purchaseBtn;
  std::string type, tag;
  std::string all = "ALL";

  void onCreate() override;
  void onDestroy() override;

  void UpdateTypeTag(const Objs& args);
  void Purchase(const Objs& args);
  void Purchase(const std::string& type, const std::string& tag);
  // A random entry of `list`; null for an empty one.
  static ItemSlotRef GetItemSlotRandomly(const ItemSlotList& list);

  static void reflect(engine::TypeRegistry& r);
};
