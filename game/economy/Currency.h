// Wallets kept in a shared float asset and saved under their own name: cash (a plain Currency)
// and gems (Gems, which reports whole numbers). A spend larger than the balance is refused and
// keeps the balance; an accepted spend is announced with its payer, so a purchase can take
// effect only once it is paid.
#pragma once

#include "game/core/ValueObjects.h"
#include "game/economy/BaseCounter.h"
#include "game/economy/RewardID.h"

#include <optional>
#include <string>

namespace Tamsel::Managers {

class Currency : public BaseCounter {
 public:
  std::string saveFile;
  float defaultCurrency = 0;
  engine::Ref<FloatObject> totalAmount;  // holds the balance
  std::string toastMsg = "Not have enough ";
  engine::Ref<Events::EventObject> OnNotEnough;  // [wallet, toastMsg] on a refused spend
  // [wallet, amount as float, payer: the request's args[0], or empty] after an accepted spend.
  engine::Ref<Events::EventObject> OnSpend;

  float amount() const { return totalAmount ? totalAmount->value : 0.f; }

  // Loads the saved balance (or defaultCurrency) at creation; loading raises nothing.
  void onCreate() override;

  // The amount is args[1]: a RewardID (its amount) or a float. Anything else changes nothing.
  void Increment(const Objs& args) override;
  void Decrement(const Objs& args) override;
  void Reset(const Objs&) override {}
  void Load(const Objs&) override { Load(); }
  void Save(const Objs&) override { Save(); }

  void Increment(float amount);
  void Decrement(float amount);
  void Decrement(const RewardID& rewardId) { Decrement(rewardId.amount); }
  void Load();
  void Save();

  static void reflect(engine::TypeRegistry& r);

 protected:
  // Raises OnUpdate with [wallet, balance as float].
  virtual void UpdateAmount(float balance);

 private:
  static std::optional<float> amountOf(const Objs& args);
  void spend(float amount, const engine::Value& payer);
};

// Reports its balance truncated toward zero to an int.
class Gems : public Currency {
 public:
  static void reflect(engine::TypeRegistry& r);

 protected:
  void UpdateAmount(float balance) override;
};

}  // namespace Tamsel::Managers
