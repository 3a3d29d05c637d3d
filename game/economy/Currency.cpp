/*
 * Raises and lowers a balance held in a shared asset and tells listeners the result. The event
 * handlers extract an amount and join the plain float methods, and both ways of spending end in
 * spend, the one place where the balance is checked. UpdateAmount is the reporting step, which
 * Gems overrides to send an int. Without a totalAmount asset, changes, loading and saving have no
 * effect and raise nothing.
 */
#include "game/economy/Currency.h"

#include "engine/core/TypeBuilder.h"
#include "game/persistence/SaveUtility.h"

#include <spdlog/spdlog.h>

namespace Tamsel::Managers {

void Currency::onCreate() {
  BaseCounter::onCreate();
  Load();
}

std::optional<float> Currency::amountOf(const Objs& args) {
  // A reward record is tried first, then a float; an empty result makes the caller warn and leave
  // the balance alone.
  if (auto reward = args.shared<RewardID>(1)) return reward->amount;
  return args.get<float>(1);
}

void Currency::Increment(const Objs& args) {
  // Tests whether an amount is present, not its value, so an amount of 0 goes through and still
  // raises OnUpdate.
  if (auto a = amountOf(args)) {
    Increment(*a);
  } else {
    spdlog::warn("Currency '{}': Increment without an amount", saveFile);
  }
}

void Currency::Decrement(const Objs& args) {
  if (auto a = amountOf(args)) {
    // The sender travels along as payer, so an OnSpend listener can recognise its own request.
    spend(*a, args.size() > 0 ? args[0] : engine::Value());
  } else {
    spdlog::warn("Currency '{}': Decrement without an amount", saveFile);
  }
}

void Currency::Increment(float add) {
  if (!totalAmount) return;
  totalAmount->value += add;
  UpdateAmount(totalAmount->value);
}

void Currency::Decrement(float spent) {
  spend(spent, engine::Value());
}

void Currency::spend(float spent, const engine::Value& payer) {
  if (!totalAmount) return;
  const float balance = totalAmount->value;
  // Spending the exact balance is accepted: 50 - 50 is not below zero, while 50 - 51 is refused.
  if (balance - spent < 0) {
    // Refused: the player keeps the balance and hears why.
    if (OnNotEnough) OnNotEnough->Invoke(Objs{engine::Value(this), toastMsg});
    // Reports the unchanged balance, so OnUpdate alone does not prove that a spend went through.
    UpdateAmount(balance);
    return;
  }
  // Stored and reported before OnSpend, so a purchase listener already sees the reduced balance.
  totalAmount->value = balance - spent;
  UpdateAmount(totalAmount->value);
  if (OnSpend) OnSpend->Invoke(Objs{engine::Value(this), spent, payer});
}

void Currency::UpdateAmount(float balance) {
  if (OnUpdate) OnUpdate->Invoke(Objs{engine::Value(this), balance});
}

void Currency::Load() {
  if (!totalAmount) return;
  float value = 0;
  // Writes the asset directly, bypassing UpdateAmount; a display has to read amount() for its
  // starting figure.
  totalAmount->value =
      Utility::SaveUtility::LoadFromBinaryFormatter(saveFile, value) ? value : defaultCurrency;
}

void Currency::Save() {
  if (totalAmount) Utility::SaveUtility::SaveAsBinaryFormatter(totalAmount->value, saveFile);
}

void Gems::UpdateAmount(float balance) {
  // 12.9 is reported as 12 while the asset keeps the fraction.
  if (OnUpdate) OnUpdate->Invoke(Objs{engine::Value(this), static_cast<std::int32_t>(balance)});
}

void Currency::reflect(engine::TypeRegistry& r) {
  using Self = Currency;
  using ByAmount = void (Self::*)(float);
  using NoArgs = void (Self::*)();
  r.type<Self, BaseCounter>("Tamsel.Managers.Currency")
      .field<&Self::saveFile>("saveFile")
      .field<&Self::defaultCurrency>("defaultCurrency")
      .field<&Self::totalAmount>("totalAmount")
      .field<&Self::toastMsg>("toastMsg")
      .field<&Self::OnNotEnough>("OnNotEnough")
      .field<&Self::OnSpend>("OnSpend")
      .property<&Self::amount>("amount")
      .operation<static_cast<ByAmount>(&Self::Increment)>("Increment")
      .operation<static_cast<ByAmount>(&Self::Decrement)>("Decrement")
      .operation<static_cast<NoArgs>(&Self::Load)>("Load")
      .operation<static_cast<NoArgs>(&Self::Save)>("Save");
}

void Gems::reflect(engine::TypeRegistry& r) {
  r.type<Gems, Currency>("Tamsel.Managers.Gems");
}

}  // namespace Tamsel::Managers
