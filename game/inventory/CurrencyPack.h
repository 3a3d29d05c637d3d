// Currency packs: items of type "currency" that pay an amount into a wallet each time one is
// bought. A pack stays locked in the inventory, so it can be bought again; its price is the buy
// button's. `CurrencyPackPayout` hears the purchases ("PayOut" [sender, slot], linked to the cell
// buttons' OnItemSlotUpdated) and raises the pack's OnPayOut with [payout, reward], linked to the
// wallet's "Increment". Other items pass unpaid.
#pragma once

#include "engine/core/Component.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "game/economy/RewardID.h"
#include "game/inventory/ItemData.h"
#include "game/inventory/ItemSlot.h"

class CurrencyPack : public ItemData {
 public:
  RewardID reward;  // what one purchase pays
  engine::Ref<Tamsel::Events::EventObject> OnPayOut;

  static void reflect(engine::TypeRegistry& r);
};

class CurrencyPackPayout : public engine::Component {
 public:
  Tamsel::Events::RegisterEvent DoPayOut;

  void onCreate() override { DoPayOut.Register(this, "PayOut"); }
  void onDestroy() override { DoPayOut.Unregister(); }

  void PayOut(const Objs& args);

  static void reflect(engine::TypeRegistry& r);
};
