// A buy button bound to one cell: a click asks the wallet for the configured price, and the
// accepted spend it paid for ("Purchase", linked to the wallet's OnSpend) unlocks the cell's
// item. A currency pack goes back to locked at once so it can be bought again; any other item
// is bought once, after which the button disables itself.
#pragma once

#include "game/inventory/PurchaseBtn.h"
#include "game/inventory/UIItemSlot.h"

class SpecificPurchaseBtn : public PurchaseBtn {
 public:
  engine::Ref<TypeTagUIItemSlot> typeTagUIItemSlot;
  engine::Ref<engine::Animator> animator;
  std::string animParam;                                       // trigger played by "Active"
  engine::Ref<Tamsel::Events::EventObject> OnItemSlotUpdated;  // [button, slot] after a purchase
  engine::Ref<Tamsel::Events::EventObject> OnDeactivate;       // [button]
  Tamsel::Events::RegisterEvent DoPurchase, DoActive;
  bool purchaseClicked = false;  // a click waits for its payment

  void onCreate() override;
  void onDestroy() override;
  void onStart() override {}
  void onEnable() override;
  void onDisable() override;

  // Nothing while disabled, or when the cell shows no item or one already owned.
  void ButtonClicked() override;
  void Active() override;
  void Deactive() override;
  // "Purchase" (the wallet's OnSpend): buys once per click, only a spend this button paid.
  void Purchase(const Objs& args);
  void Purchase(TypeTagUIItemSlot* cell);
  // "Active": plays animParam.
  void PlayActive(const Objs&);

  static void reflect(engine::TypeRegistry& r);
};
