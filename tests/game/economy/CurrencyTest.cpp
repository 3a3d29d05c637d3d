// Wallets: the amounts they accept, a refused spend that keeps the balance, the notice after an
// accepted spend, the whole-number report of gems, and the saved balance.
#include "game/economy/Currency.h"
#include "game/persistence/SaveUtility.h"
#include "tests/game/economy/EconomyRig.h"

#include <memory>

namespace {

using Tamsel::FloatObject;
using Tamsel::Managers::Currency;
using Tamsel::Managers::Gems;
using testing_support::EconomyRig;

class Wallet : public EconomyRig {
 public:
  // Builds a wallet of type W on the shared balance asset, so Gems runs through the same setup as
  // Currency.
  template <class W = Currency>
  W& make(float defaultCurrency) {
    auto& o = object("wallet");
    // The object stays inactive until its fields and links are filled in, because activation runs
    // the callbacks that read them.
    o.setActive(false);
    auto& w = o.addComponent<W>();
    w.saveFile = "cash";
    w.defaultCurrency = defaultCurrency;
    w.totalAmount = balance;
    w.OnUpdate = &channel("update");
    w.OnNotEnough = &channel("notEnough");
    w.OnSpend = &channel("spend");
    link(w.DoIncrement, *increment);
    link(w.DoDecrement, *decrement);
    o.setActive(true);
    return w;
  }
  // The tests read the balance from this asset and not from the wallet, which shows that the
  // wallet writes through to it.
  FloatObject* balance = &rt().assets().create<FloatObject>("balance");
  Tamsel::Events::EventObject* increment =
      &rt().assets().create<Tamsel::Events::EventObject>("inc");
  Tamsel::Events::EventObject* decrement =
      &rt().assets().create<Tamsel::Events::EventObject>("dec");
};

TEST_F(Wallet, ARefusedSpendKeepsTheBalanceAndSaysWhyBeforeReportingIt) {
  Currency& w = make(100);
  auto& payer = object("payer");
  // The price of 150 is above the 100 held. The refusal is heard first, then an update that
  // carries the unchanged 100.
  decrement->Invoke(Objs{engine::Value(&payer), 150.f});
  EXPECT_FLOAT_EQ(balance->value, 100) << "the player keeps the money";
  ASSERT_EQ(names(), (std::vector<std::string>{"notEnough", "update"})) << "and nothing is spent";
  EXPECT_EQ(heard[0].args.object<Currency>(0), &w);
  EXPECT_EQ(heard[0].args.get<std::string>(1), "Not have enough ");
  EXPECT_EQ(heard[1].args.get<float>(1), 100.f);
}

TEST_F(Wallet, AnAcceptedSpendIsReportedThenAnnouncedWithItsPayer) {
  Currency& w = make(100);
  auto& payer = object("payer");
  decrement->Invoke(Objs{engine::Value(&payer), 100.f});
  EXPECT_FLOAT_EQ(balance->value, 0) << "a balance equal to the price pays it";
  ASSERT_EQ(names(), (std::vector<std::string>{"update", "spend"}));
  EXPECT_EQ(heard[1].args.object<Currency>(0), &w);
  // The spend notice lists the wallet, the amount and the payer; the payer is the sender that came
  // with the request.
  EXPECT_EQ(heard[1].args.get<float>(1), 100.f);
  EXPECT_EQ(heard[1].args.object<engine::SceneObject>(2), &payer);
}

TEST_F(Wallet, TakesAFloatOrARewardAndIgnoresAnythingElse) {
  Currency& w = make(10);
  auto reward = std::make_shared<RewardID>(RewardID{"match", 50});
  // The rows share one wallet and run in order, so each expected balance builds on the row before:
  // 10 + 50 = 60, then 60 + 2.5 = 62.5, and the last two rows leave it there.
  const struct {
    const char* what;
    Objs args;
    float after;
  } cases[] = {
      {"[sender, a reward of 50]", Objs{engine::Value(&w), engine::SharedRef::of(reward)}, 60},
      {"[sender, 2.5]", Objs{engine::Value(&w), 2.5f}, 62.5f},
      {"[sender, an int]", Objs{engine::Value(&w), 5}, 62.5f},
      {"[2.5] (no sender)", Objs{2.5f}, 62.5f},
  };
  for (const auto& k : cases) {
    increment->Invoke(k.args);
    EXPECT_FLOAT_EQ(balance->value, k.after) << k.what;
  }
  // The same reward that added 50 now takes it away: 62.5 - 50 = 12.5.
  w.Decrement(*reward);
  EXPECT_FLOAT_EQ(balance->value, 12.5f) << "a reward spends its amount";
  w.Reset(Objs{});
  EXPECT_FLOAT_EQ(balance->value, 12.5f) << "a wallet has no reset";
}

TEST_F(Wallet, GemsReportWholeNumbers) {
  // Adding 0 raises an update without changing the balance. The 12.9 arrives as the integer 12, so
  // the fraction is dropped, not rounded.
  make<Gems>(12.9f).Increment(0.f);
  ASSERT_EQ(names(), std::vector<std::string>{"update"});
  EXPECT_EQ(heard[0].args.get<std::int32_t>(1), 12);
}

TEST_F(Wallet, StartsFromItsDefaultUntilSavedAndKeepsWhatItSaved) {
  Currency& w = make(25);
  EXPECT_FLOAT_EQ(w.amount(), 25);
  EXPECT_TRUE(heard.empty()) << "loading raises nothing";
  w.Increment(17.5f);
  w.Save();
  float saved = 0;
  ASSERT_TRUE(Tamsel::Utility::SaveUtility::LoadFromBinaryFormatter("cash", saved));
  EXPECT_FLOAT_EQ(saved, 42.5f) << "a plain float record";
  // The live balance is cleared first, so the 42.5 (25 + 17.5) can only come back from the saved
  // record.
  balance->value = 0;
  w.Load();
  EXPECT_FLOAT_EQ(balance->value, 42.5f);
}

}  // namespace
