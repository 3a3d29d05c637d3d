/*
 * Pays out a bought currency pack. The payout component finds the pack through the slot in the
 * event's arguments and raises the event held by the pack itself, so each pack can pay into a
 * different wallet.
 */
#include "game/inventory/CurrencyPack.h"

#include "engine/core/TypeBuilder.h"

#include <memory>

void CurrencyPack::reflect(engine::TypeRegistry& r) {
  r.type<CurrencyPack, ItemData>("CurrencyPack")
      .field<&CurrencyPack::reward>("reward")
      .field<&CurrencyPack::OnPayOut>("OnPayOut");
}

void CurrencyPackPayout::PayOut(const Objs& args) {
  const auto slot = args.shared<ItemSlot>(1);
  const auto* pack = slot ? dynamic_cast<const CurrencyPack*>(slot->itemData()) : nullptr;
  if (!pack || pack->type != "currency" || !pack->OnPayOut) return;
  // The reward is copied into a new record, so receivers do not share the pack's own.
  pack->OnPayOut->Invoke(
      Objs{engine::Value(this), engine::SharedRef::of(std::make_shared<RewardID>(pack->reward))});
}

void CurrencyPackPayout::reflect(engine::TypeRegistry& r) {
  r.type<CurrencyPackPayout, engine::Component>("CurrencyPackPayout")
      .field<&CurrencyPackPayout::DoPayOut>("DoPayOut")
      .handler<&CurrencyPackPayout::PayOut>("PayOut");
}
