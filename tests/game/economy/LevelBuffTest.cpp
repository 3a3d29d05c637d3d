// Level buffs: the bonus table, the cap and its events, the saved state, the rising price across
// a restart, and a purchase wired as the upgrade page wires it (wallet spend, then the level).
#include "game/economy/Currency.h"
#include "game/economy/LevelBuff.h"
#include "game/economy/LevelBuffPurchaseState.h"
#include "game/economy/LevelBuffPurchaser.h"
#include "game/ui/LevelBuffTextReceiver.h"
#include "tests/game/economy/EconomyRig.h"

namespace {

using Tamsel::FloatObject;
using Tamsel::Events::EventObject;
using testing_support::EconomyRig;

// Supplies a bonus table and a buff ready to use; the purchase tests further down build on the
// same two.
class Buffs : public EconomyRig {
 public:
  // Rows {1, 0.05, start} and {5, 0.10}.
  LevelBuffObject& table() {
    // A row holds from its level up to the next row, so levels 1 to 4 each add 0.05 and levels
    // from 5 on each add 0.10.
    auto& t = rt().assets().create<LevelBuffObject>("table");
    t.upgrades = {{1, 0.05f, true}, {5, 0.10f, false}};
    return t;
  }
  LevelBuff& makeBuff(std::int32_t cap) {
    // The data asset is new on each call, so after a restart the level found in it has to come
    // from the save.
    data = &rt().assets().create<LevelBuffData>("data");
    auto& o = object("buff");
    o.setActive(false);
    auto& b = o.addComponent<LevelBuff>();
    // The cap is held by the option itself, so no asset is needed for it.
    b.maxLevel.isValue = true;
    b.maxLevel.intValue = cap;
    b.levelBuffObject = &table();
    b.currLevelBuff = data;
    b.saveFileName = "slingForce";
    b.OnUpdate = &channel("update");
    b.OnMaxLevelReached = &channel("max");
    o.setActive(true);
    // The buff gives its first notice when it starts, and this step lets that happen before the
    // test goes on.
    step();
    return b;
  }
  LevelBuffData* data = nullptr;
};

TEST_F(Buffs, TotalsFollowTheNearestRowAtOrBelowEachLevelAndSurviveARestart) {
  LevelBuff& b = makeBuff(10);
  EXPECT_EQ(data->level, 1);
  EXPECT_FLOAT_EQ(data->totalBonusFactor, 0.05f) << "nothing saved: level 1 at the start factor";
  EXPECT_EQ(names(), std::vector<std::string>{"update"}) << "announced once at start";
  for (int i = 0; i < 3; ++i)
    b.UpdateLevel();
  // Four levels at 0.05 make 0.20; levels 5 and 6 then add 0.10 each, which makes 0.40.
  EXPECT_NEAR(data->totalBonusFactor, 0.20f, 1e-6f) << "level 4";
  for (int i = 0; i < 2; ++i)
    b.UpdateLevel();
  EXPECT_EQ(data->level, 6);
  EXPECT_NEAR(data->totalBonusFactor, 0.40f, 1e-6f) << "level 6";

  restart();
  heard.clear();
  makeBuff(10);
  EXPECT_EQ(data->level, 6) << "each level is saved when gained";
  EXPECT_NEAR(data->totalBonusFactor, 0.40f, 1e-6f);
  // The total sums up all the levels gained, while this factor is only the row for the current
  // level.
  EXPECT_FLOAT_EQ(data->bonusFactor, 0.10f);
}

TEST_F(Buffs, TheCapRaisesItsEventBeforeTheUpdateAndStopsTheBuff) {
  LevelBuff& capped = makeBuff(1);
  EXPECT_EQ(names(), (std::vector<std::string>{"max", "update"})) << "a buff born at its cap";
  heard.clear();
  capped.UpdateLevel();
  EXPECT_EQ(data->level, 1);
  EXPECT_TRUE(heard.empty()) << "ignored at the cap";

  restart();
  heard.clear();
  LevelBuff& b = makeBuff(2);
  // Drops the start notice, so the log holds just the step from level 1 to the cap at 2.
  heard.clear();
  b.UpdateLevel();
  EXPECT_EQ(names(), (std::vector<std::string>{"max", "update"}));
  EXPECT_EQ(heard[1].args.object<LevelBuffData>(1), data);
}

// A wallet, a buff and its purchaser linked as the upgrade page links them.
class Purchase : public Buffs {
 public:
  // Builds the wallet first, then the purchaser, then the buff. The purchaser asks the wallet to
  // pay, the wallet's spend notice confirms the purchase, and only then is the buff told to rise,
  // which in turn moves the price.
  void build(float cash) {
    balance = &rt().assets().create<FloatObject>("balance");
    auto& reduce = channel("reduce");
    auto& upgrade = channel("upgradeBuff");
    auto& spent = channel("spent");
    auto& costs = channel("cost");
    auto& notEnough = channel("notEnough");
    auto& walletObject = object("wallet");
    walletObject.setActive(false);
    wallet = &walletObject.addComponent<Tamsel::Managers::Currency>();
    wallet->saveFile = "cash";
    wallet->defaultCurrency = cash;
    wallet->totalAmount = balance;
    // This is the only wallet event given an asset, so the log shows nothing from the wallet
    // except accepted spends.
    wallet->OnSpend = &spent;
    link(wallet->DoDecrement, reduce);
    walletObject.setActive(true);

    auto& shop = object("shop");
    shop.setActive(false);
    purchaser = &shop.addComponent<LevelBuffPurchaser>();
    // A start price of 100 with a factor of 0.5 gives steps of 50: 100, 150, 200.
    purchaser->startCurrencyAmount = 100;
    purchaser->costFactor = 0.5f;
    purchaser->currencyObject = balance;
    purchaser->toastMessage = "Not enough cash";
    purchaser->saveFileName = "slingForceCost";
    purchaser->OnCostUpdate = &costs;
    purchaser->DoReduceCurrency = &reduce;
    purchaser->DoUpgradeLevelBuff = &upgrade;
    purchaser->NotEnoughCurrency = &notEnough;
    shop.setActive(true);

    LevelBuff& b = makeBuff(10);
    link(b.DoUpdate, upgrade);
    // The link was added after the buff had been activated, and links are taken up on enabling, so
    // it is switched off and on once.
    b.setEnabled(false);
    b.setEnabled(true);
    link(purchaser->DoUpdateCost, *b.OnUpdate);
    link(purchaser->DoConfirmPurchase, spent);
    // The purchaser needs the same, since it was activated before the buff and its event existed.
    // Enabling also reports a price, one step below the one in force.
    purchaser->setEnabled(false);
    purchaser->setEnabled(true);
    // The buff's own first notice came before the purchaser was linked to it, so it is raised
    // again by hand; this lifts the price to its starting value.
    b.OnUpdate->Invoke(Objs{engine::Value(&b), engine::Value(data)});  // its start notice
    buff = &b;
  }
  std::vector<float> costs() const {
    // Collects the price from argument 1 of each cost notice, in the order they were raised.
    std::vector<float> out;
    for (const Heard& h : heard)
      if (h.event == "cost") out.push_back(*h.args.get<float>(1));
    return out;
  }
  FloatObject* balance = nullptr;
  Tamsel::Managers::Currency* wallet = nullptr;
  LevelBuffPurchaser* purchaser = nullptr;
  LevelBuff* buff = nullptr;
};

TEST_F(Purchase, PricesRiseByAStepOfTheCostInForceWhenTheGameStarted) {
  build(1000);
  EXPECT_FLOAT_EQ(purchaser->currCost, 100);
  purchaser->Upgrade();
  purchaser->Upgrade();
  EXPECT_FLOAT_EQ(purchaser->currCost, 200);
  EXPECT_FLOAT_EQ(balance->value, 750) << "paid 100, then 150";
  EXPECT_EQ(data->level, 3);

  restart();
  heard.clear();
  build(0);
  // The balance is set directly, so that it covers the two purchases that follow, 200 and then
  // 300.
  balance->value = 1000;
  EXPECT_FLOAT_EQ(purchaser->currCost, 200) << "the saved price";
  purchaser->Upgrade();
  purchaser->Upgrade();
  // The step is half of the saved 200 and stays fixed for the run, so the price after 300 is 400
  // and not 450.
  EXPECT_EQ(costs(), (std::vector<float>{100, 200, 300, 400}))
      << "one step below at enabling, back up at the start notice, then steps of 100";
}

TEST_F(Purchase, ABalanceEqualToThePriceBuysAndABalanceBelowItBuysNothing) {
  build(100);
  // Building raises notices of its own, which are dropped so that only the purchase is compared.
  heard.clear();
  purchaser->Upgrade();
  EXPECT_EQ(data->level, 2);
  EXPECT_FLOAT_EQ(balance->value, 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"reduce", "spent", "upgradeBuff", "update", "cost"}))
      << "the level is asked for after the wallet accepted the spend";

  heard.clear();
  // The first purchase raised the price from 100 to 150, so this balance is short by exactly 1.
  balance->value = 149;
  purchaser->Upgrade();
  EXPECT_EQ(names(), std::vector<std::string>{"notEnough"});
  EXPECT_EQ(heard[0].args.get<std::string>(1), "Not enough cash");
  EXPECT_FLOAT_EQ(balance->value, 149);
  EXPECT_EQ(data->level, 2);
}

TEST_F(Purchase, ASpendTheWalletRefusesGivesNoLevel) {
  build(1000);
  auto& elsewhere = rt().assets().create<FloatObject>("another wallet's balance");
  elsewhere.value = 1000;
  // The purchaser sees 1000 and asks for the spend, but the wallet holds 10 against a price of 100
  // and refuses. Without a spend notice the purchase is not confirmed, so no level is asked for.
  purchaser->currencyObject = &elsewhere;  // checks a balance that is not the paying wallet's
  balance->value = 10;
  purchaser->Upgrade();
  EXPECT_EQ(data->level, 1);
  EXPECT_FLOAT_EQ(balance->value, 10);
}

TEST_F(Buffs, PurchaseStateSwapsTheTwoGroups) {
  auto& o = object("state");
  auto& on = o.addComponent<engine::ui::CanvasGroup>();
  auto& off = object("off").addComponent<engine::ui::CanvasGroup>();
  auto& state = o.addComponent<LevelBuffPurchaseState>();
  state.activePurchase = &on;
  state.deactivePurchase = &off;
  // Starts with the inactive state, so each call has to change what the other left, in both
  // groups.
  for (bool active : {false, true}) {
    active ? state.ActivePurchase() : state.DeactivePurchase();
    EXPECT_EQ(on.alpha, active ? 1.f : 0.f);
    EXPECT_EQ(on.interactable, active);
    EXPECT_EQ(on.blocksPointer, active);
    EXPECT_EQ(off.alpha, active ? 0.f : 1.f);
    EXPECT_EQ(off.interactable, !active);
  }
}

TEST_F(Buffs, LabelsShowTheLevelWithASuffixAtTheCapAndTheBonusOnlyBelowIt) {
  LevelBuff& b = makeBuff(3);
  // The level label takes the cap from the buff itself and the bonus label from this asset, so
  // both have to be 3.
  auto& cap = rt().assets().create<Tamsel::IntObject>("cap");
  cap.value = 3;
  auto& o = object("labels");
  auto& levelLabel = o.addComponent<engine::ui::Label>();
  auto& bonusLabel = object("bonus").addComponent<engine::ui::Label>();
  auto& level = o.addComponent<LevelBuffTextReceiver>();
  level.textBox = &levelLabel;
  level.prefix = "LV ";
  level.levelBuff = &b;
  level.maxLevelSuffix = " MAX";
  auto& bonus = object("bonusText").addComponent<LevelBuffBonusTextReceiver>();
  bonus.textBox = &bonusLabel;
  bonus.suffix = "%";
  bonus.maxLevel = &cap;
  // The arguments have the shape of the buff's update notice. They point at the data asset, so
  // each row's new numbers are seen without building the list again.
  const Objs update{engine::Value(&b), engine::Value(data)};

  // A total of 0.35 is shown as 35 with the suffix. The bonus label is empty at level 1 with a
  // total of 0, and again at the cap although the total is 0.5.
  const struct {
    std::int32_t level;
    float total;
    const char* levelText;
    const char* bonusText;
  } cases[] = {
      {1, 0.f, "LV 1", ""},
      {2, 0.35f, "LV 2", "35%"},
      {3, 0.5f, "LV 3 MAX", ""},
  };
  for (const auto& k : cases) {
    data->level = k.level;
    data->totalBonusFactor = k.total;
    level.UpdateText(update);
    bonus.UpdateText(update);
    EXPECT_EQ(levelLabel.text, k.levelText);
    EXPECT_EQ(bonusLabel.text, k.bonusText) << "level " << k.level;
  }
}

}  // namespace
