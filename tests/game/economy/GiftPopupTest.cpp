// The day's gift popup as the menu scene carries it, with the local ad service behind it.
#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/routing/PointerRouter.h"
#include "engine/services/AdService.h"
#include "engine/ui/Label.h"
#include "game/core/GameManager.h"
#include "game/core/ValueObjects.h"
#include "game/ui/UIManager.h"
#include "tests/game/economy/EconomyRig.h"

#include <filesystem>
#include <memory>

namespace {

using engine::services::AdNetwork;
using engine::services::AdService;

// Runs the popup inside the loaded App scene instead of wiring it by hand, and works it through
// pointer taps on named objects.
class GiftPopup : public testing_support::EconomyRig {
 public:
  void open(AdNetwork network) {
    engine::services::AdServiceSettings settings;
    settings.network = network;
    // The ad service and the pointer are in place before the scene loads, so its components meet
    // both from their first step.
    ads = &rt().addSubsystem(std::make_unique<AdService>(settings));
    pointer = &rt().addSubsystem(std::make_unique<engine::ScriptedPointer>());
    auto app = rt().scenes().load("App");
    ASSERT_TRUE(app) << app.error();
    // The wait ends after 600 steps at the latest, so a popup that fails to open cannot hang the
    // test.
    for (int i = 0; i < 600 && !menuOpen("Gifts"); ++i)
      step();
    advance(0.5f);  // the popup's opening animation
  }
  bool menuOpen(const std::string& name) {
    // Looks through every UIManager found, and skips those that have no current menu.
    for (auto* ui : rt().findAll<Tamsel::UI::UIManager>()) {
      if (ui->currentMenu && ui->currentMenu->MenuName() == name) return true;
    }
    return false;
  }
  float cash() { return rt().assets().get<Tamsel::FloatObject>("economy/Cash")->value; }
  std::string text(const std::string& object) {
    auto* o = rt().findObject(object);
    auto* label = o ? o->getComponent<engine::ui::Label>() : nullptr;
    // A missing object or label gives "?", which keeps it apart from a label whose text is empty.
    return label ? label->text : "?";
  }

  AdService* ads = nullptr;
  engine::ScriptedPointer* pointer = nullptr;
};

TEST_F(GiftPopup, AFirstStartOpensItAndTheFirstDayPaysIntoTheCashWallet) {
  open(AdNetwork::Online);
  ASSERT_TRUE(menuOpen("Gifts"));
  EXPECT_NE(text("NextGift"), "") << "the countdown to midnight runs";
  tap(*pointer, "Day2");  // still locked
  EXPECT_EQ(cash(), 0.f);
  tap(*pointer, "Day1");
  EXPECT_EQ(cash(), 100.f);
  EXPECT_TRUE(std::filesystem::exists(dataDir() / "DailyGiftsData.dat"));
  EXPECT_TRUE(std::filesystem::exists(dataDir() / "cash.dat"));
  tap(*pointer, "CloseGifts");
  // Gives the popup a second to close before it is looked for.
  advance(1);
  EXPECT_FALSE(menuOpen("Gifts"));
}

TEST_F(GiftPopup, AWatchedVideoDoublesTheDaysGiftsWhileTheGameHearsTheAdScreen) {
  open(AdNetwork::Online);
  advance(2);  // the video loads
  tap(*pointer, "ClaimDouble");
  // Two steps let the tap be handled and the video come up before the screen is checked.
  step(2);
  ASSERT_TRUE(ads->isShowing());
  EXPECT_EQ(rt().assets().get<Tamsel::IntObject>("ads/ShowCount")->value, 1);
  ASSERT_NE(GameManager::instance(), nullptr);
  EXPECT_TRUE(GameManager::instance()->isAdScreenShown);
  // The payment is read only after the video has ended: the first day's 100 is doubled to 200, and
  // the game's ad flag is cleared again.
  advance(16);  // a headless video ends after its length
  EXPECT_FALSE(ads->isShowing());
  EXPECT_FALSE(GameManager::instance()->isAdScreenShown);
  EXPECT_EQ(cash(), 200.f);
}

TEST_F(GiftPopup, OfflineTheClaimTellsThePlayerToConnect) {
  open(AdNetwork::Offline);
  // The message is already there before the claim is tapped. The tap then shows no ad, and the
  // plain 100 is still to be had afterwards.
  advance(6);
  EXPECT_EQ(text("GiftToastText"), "Please connect to the Internet to claim the reward");
  tap(*pointer, "ClaimDouble");
  EXPECT_FALSE(ads->isShowing());
  tap(*pointer, "NoThanks");  // collects the day's gift at its plain value
  EXPECT_EQ(cash(), 100.f);
}

}  // namespace
