/*
 * Keeps a buy button's price and look in step with the shop tab on display. A CheckLockedItem
 * event stores the tab's type and tag, looks up the price and counts the locked items, and the
 * count decides between Active and Deactive. A click sends the current price out with the button
 * itself as payer, and paidFor later recognises the spend by that payer. The price map is filled
 * in onStart, so a tag event that comes earlier leaves the price as it was.
 */
#include "game/inventory/PurchaseBtn.h"

#include "engine/core/TypeBuilder.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

void TagPrice::reflect(engine::TypeRegistry& r) {
  r.type<TagPrice>("TagPrice").field<&TagPrice::tag>("tag").field<&TagPrice::price>("price");
}

void PurchaseBtn::setPrice(float value) {
  _price = value;
  if (textUI) textUI->text = fmt::format("{}", value);
}

void PurchaseBtn::onCreate() {
  DoCheckLockedItem.Register(this, "CheckLockedItem");
}

void PurchaseBtn::onDestroy() {
  DoCheckLockedItem.Unregister();
}

void PurchaseBtn::onStart() {
  InitGetPriceByTag();
}

// Copies the list into a map for lookup by tag; when a tag is listed twice, the later price wins.
void PurchaseBtn::InitGetPriceByTag() {
  GetPriceByTag.clear();
  for (const TagPrice& p : tagPrices)
    GetPriceByTag[p.tag] = p;
}

void PurchaseBtn::CheckLockedItem(const Objs& args) {
  type = args.get<std::string>(1).value_or("");
  tag = args.get<std::string>(2).value_or("");
  // The price is updated before the count, so the look changes when the new price is already in
  // place. Without tagPrices the button keeps its configured price.
  if (!tagPrices.empty()) ChangePrice(tag);
  CountLockedItem();
}

void PurchaseBtn::ChangePrice(const std::string& forTag) {
  // A tag without an entry leaves both the price and the label as they were.
  if (auto it = GetPriceByTag.find(forTag); it != GetPriceByTag.end())
    setPrice(static_cast<float>(it->second.price));
}

void PurchaseBtn::CountLockedItem() {
  spdlog::debug("Type : {}Tag : {}", type, tag);
  const auto locked = inventoryData
                          ? inventoryData->GetItemSlots(
                                type, tag, static_cast<std::int32_t>(ItemSlot::State::Locked))
                          : std::nullopt;
  // No inventory, no result and an empty list all count as nothing left to buy.
  if (locked && !locked->empty()) {
    Active();
  } else {
    Deactive();
  }
}

void PurchaseBtn::requestPayment() {
  if (OnPurchaseClick)
    OnPurchaseClick->Invoke(
        Objs{engine::Value(this), engine::SharedRef::of(std::make_shared<RewardID>(rewardId))});
}

void PurchaseBtn::ButtonClicked() {
  // Has to come before requestPayment, which sends a copy of rewardId; set later, the request
  // would carry the previous amount.
  rewardId.amount = _price;
  requestPayment();
  // Counts again so that an unlock made during the request shows in the look at once.
  CountLockedItem();
}

void PurchaseBtn::setActiveLook(bool active) {
  if (anim) anim->SetBool(animActiveParam, active);
}

void PurchaseBtn::Active() {
  setActiveLook(true);
}

void PurchaseBtn::Deactive() {
  setActiveLook(false);
}

bool PurchaseBtn::paidFor(const Objs& spend) const {
  // Compares the button's identity, not the amount, so two buttons with equal prices are told
  // apart.
  return spend.object<PurchaseBtn>(2) == this;
}

void PurchaseBtn::reflect(engine::TypeRegistry& r) {
  using Self = PurchaseBtn;
  r.type<Self, engine::Component>("PurchaseBtn")
      .field<&Self::anim>("anim")
      .field<&Self::animActiveParam>("animActiveParam")
      .field<&Self::textUI>("textUI")
      .field<&Self::inventoryData>("inventoryData")
      .field<&Self::OnPurchaseClick>("OnPurchaseClick")
      .field<&Self::DoCheckLockedItem>("DoCheckLockedItem")
      .field<&Self::rewardId>("rewardId")
      .field<&Self::tagPrices>("tagPrices")
      .field<&Self::type>("type")
      .field<&Self::tag>("tag")
      .field<&Self::_price>("_price")
      .property<&Self::price>("price")
      .handler<&Self::CheckLockedItem>("CheckLockedItem")
      .operation<&Self::ButtonClicked>("ButtonClicked")
      .operation<&Self::Active>("Active")
      .operation<&Self::Deactive>("Deactive")
      .operation<&Self::CountLockedItem>("CountLockedItem");
}
