// The upgrade page reports each upgrade bought to analytics, with the level it reached and the
// cash left, through the page's own analytics entries.
#include "engine/routing/PointerRouter.h"
#include "engine/services/ServiceStore.h"
#include "game/core/ValueObjects.h"
#include "game/ui/UIManager.h"
#include "tests/support/Headless.h"

namespace {

using engine::services::RecordedCall;
using engine::services::ServiceValue;

class UpgradeAnalytics : public testing_support::Headless {
 protected:
  // Loads the real "App" scene instead of building objects by hand, so a tap takes the same way to
  // the log as in the game.
  UpgradeAnalytics() {
    pointer = &rt().addSubsystem(std::make_unique<engine::ScriptedPointer>());
    auto loaded = rt().scenes().load("App");
    EXPECT_TRUE(loaded) << loaded.error();
    advance(1);
    // A first launch opens the day's gift over the menu.
    for (auto* manager : rt().findAll<Tamsel::UI::UIManager>()) {
      if (manager->currentMenu && manager->currentMenu->MenuName() == "Gifts") click("CloseGifts");
    }
  }
  void click(const std::string& control) {
    tap(*pointer, control);
    advance(1);
  }
  // Keeps the recorded order. A missing store or call list also gives an empty result, so an empty
  // list alone doesn't prove that nothing was logged.
  std::vector<RecordedCall> logged(const std::string& event) {
    std::vector<RecordedCall> out;
    auto* store = engine::services::store();
    if (!store) return out;
    auto calls = store->calls("analytics", 0);
    if (!calls) return out;
    for (RecordedCall& c : calls.value()) {
      if (c.event == event) out.push_back(std::move(c));
    }
    return out;
  }
  engine::ScriptedPointer* pointer = nullptr;
};

TEST_F(UpgradeAnalytics, ABoughtUpgradeIsLoggedWithItsNewLevelAndTheCashLeft) {
  // 1000 before and 900 after: the purchase costs 100, and the logged cash is the balance once it
  // is paid.
  rt().assets().get<Tamsel::FloatObject>("economy/Cash")->value = 1000;
  click("UpgradesButton");
  EXPECT_TRUE(logged("upgrade_bought").empty()) << "opening the page buys nothing";
  click("PuckSizeBuy");
  const auto bought = logged("upgrade_bought");
  ASSERT_EQ(bought.size(), 1u);
  // Compared by position, so the order of the parameters is checked too. The values are typed on
  // purpose: the level is a 64-bit integer and the cash a double.
  const std::vector<std::pair<std::string, ServiceValue>> expected = {
      {"upgrade", std::string("puck_size")}, {"level", std::int64_t(2)}, {"cash", 900.0}};
  // Fatal, because the loop below indexes both lists by the expected size.
  ASSERT_EQ(bought[0].parameters.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(bought[0].parameters[i].name, expected[i].first);
    EXPECT_EQ(bought[0].parameters[i].value, expected[i].second) << expected[i].first;
  }
}

}  // namespace
