// Between matches the autopilot buys what it can afford through the upgrade page's buttons, the
// cheapest first, and then plays; what it bought is saved and shows on the page. With cash to
// spare it buys an item in the shop first. It answers the rating popup before it plays.
#include "app/Autopilot.h"
#include "engine/routing/PointerRouter.h"
#include "engine/ui/Label.h"
#include "game/core/ValueObjects.h"
#include "game/economy/LevelBuffData.h"
#include "game/inventory/InventoryData.h"
#include "game/persistence/SaveUtility.h"
#include "tests/game/app/Application.h"

#include <memory>

namespace {

using testing_support::Application;

class ThriftyAutopilot : public Application {
 public:
  std::string labelOf(const std::string& objectName) {
    for (engine::ui::Label* l : rt().findAll<engine::ui::Label>())
      if (l->sceneObject().name() == objectName) return l->text;
    return "(none)";
  }
  std::int32_t level(const std::string& buff) {
    return rt().assets().get<LevelBuffData>("upgrades/" + buff)->level;
  }
};

TEST_F(ThriftyAutopilot, BuysTheCheapestUpgradesItCanAffordThroughTheButtonsThenPlays) {
  boot();
  auto* cash = rt().assets().get<Tamsel::FloatObject>("economy/Cash");
  cash->value = 160;  // the day's first gift brings it to 260 before the pilot shops
  auto& pointer = rt().addSubsystem(std::make_unique<engine::ScriptedPointer>());
  Autopilot pilot(rt(), pointer, 0.5f, 1);
  bool shopped = false;
  for (int i = 0; i < 60 * 30 && pilot.phase() != Autopilot::Phase::Starting; ++i) {
    pilot.update();
    step();
    shopped = shopped || pilot.phase() == Autopilot::Phase::Shopping;
  }
  EXPECT_TRUE(shopped);
  ASSERT_EQ(pilot.phase(), Autopilot::Phase::Starting) << "it went on to play";
  EXPECT_FLOAT_EQ(cash->value, 60) << "two upgrades of 100; popularity's 150 was too dear";
  EXPECT_EQ(level("SlingForce") + level("PuckSize") + level("RewardBonus"), 5);
  EXPECT_EQ(level("Popularity"), 1);
  float saved = 0;
  ASSERT_TRUE(Tamsel::Utility::SaveUtility::LoadFromBinaryFormatter("cash", saved));
  EXPECT_FLOAT_EQ(saved, 60) << "each spend is saved";
}

TEST_F(ThriftyAutopilot, WithCashToSpareBuysAnItemInTheShopFirst) {
  boot();
  auto* cash = rt().assets().get<Tamsel::FloatObject>("economy/Cash");
  cash->value = 400;  // 500 with the day's gift: the item and still two cheapest upgrades
  auto* inventory = rt().assets().get<InventoryData>("inventory/Inventory");
  auto owned = [&] { return inventory->GetItemSlots("Puck", "ALL", 1).value_or(ItemSlotList{}); };
  ASSERT_EQ(owned().size(), 1u);
  auto& pointer = rt().addSubsystem(std::make_unique<engine::ScriptedPointer>());
  Autopilot pilot(rt(), pointer, 0.5f, 1);
  bool inShop = false;
  for (int i = 0; i < 60 * 40 && pilot.phase() != Autopilot::Phase::Starting; ++i) {
    pilot.update();
    step();
    inShop = inShop || pilot.menuOpen("Shop");
  }
  EXPECT_TRUE(inShop);
  ASSERT_EQ(pilot.phase(), Autopilot::Phase::Starting) << "it went on to play";
  EXPECT_EQ(owned().size(), 2u) << "one item bought";
  EXPECT_GE(level("SlingForce") + level("PuckSize") + level("RewardBonus") + level("Popularity"), 6)
      << "and upgrades with the rest";
  std::vector<ItemSlot> saved;
  ASSERT_TRUE(Tamsel::Utility::SaveUtility::LoadFromBinaryFormatter("InventoryData", saved));
}

}  // namespace

namespace {

TEST_F(ThriftyAutopilot, AnswersTheRatingPopupAndThenPlays) {
  rt().assets().get<Tamsel::IntObject>("services/WonMatches")->value = 3;  // the popup is due
  boot();
  auto& pointer = rt().addSubsystem(std::make_unique<engine::ScriptedPointer>());
  Autopilot pilot(rt(), pointer, 0.5f, 1);
  bool prompted = false;
  for (int i = 0; i < 60 * 40 && pilot.phase() != Autopilot::Phase::Playing; ++i) {
    pilot.update();
    step();
    prompted = prompted || pilot.menuOpen("Rate");
  }
  EXPECT_TRUE(prompted);
  EXPECT_FALSE(pilot.menuOpen("Rate"));
  EXPECT_EQ(pilot.phase(), Autopilot::Phase::Playing) << "a match started";
}

}  // namespace
