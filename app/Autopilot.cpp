/*
 * Steps a phase machine once a frame, from the menu through optional shopping to a match, its
 * result and back. update() gives the frame to an ad on screen first, then runs the branch for
 * phase_, which looks at the live state (scenes, open menus, cash) and acts through press(). A
 * click takes two calls, so a caller repeats the same press() until it returns true, and pressing_
 * marks the time between the two for every caller. wait_ is the one countdown behind all the
 * pauses, so only one pause can run at a time.
 */
#include "app/Autopilot.h"

#include "app/MatchTally.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/routing/PointerRouter.h"
#include "engine/services/AdService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"
#include "game/core/EventObject.h"
#include "game/core/ValueObjects.h"
#include "game/economy/ClaimReward.h"
#include "game/economy/DailyGift.h"
#include "game/economy/LevelBuffPurchaser.h"
#include "game/inventory/PurchaseBtn.h"
#include "game/scenes/SelectedLevelData.h"
#include "game/services/BaseAds.h"
#include "game/ui/UIManager.h"

#include <limits>

namespace {

void raise(engine::Runtime& rt, const std::string& name) {
  // An unknown event name is passed over silently.
  if (auto* e = rt.assets().get<Tamsel::Events::EventObject>(name)) e->Invoke(Objs{});
}

}  // namespace

Autopilot::Autopilot(engine::Runtime& runtime, engine::ScriptedPointer& pointer, float skill,
                     std::uint64_t seed)
    : rt_(runtime), pointer_(pointer), player_(runtime, pointer, skill, seed) {
  if (auto* ended = rt_.assets().get<Tamsel::Events::EventObject>("events/OnMatchEnded")) {
    // The handler only sets a flag, so the phase changes in update() and not in the middle of the
    // event's own call. It captures this, so the object must stay at its address while bound.
    ended_ = {*ended, ended->OnResponse, [this](const Objs&) { matchEnded_ = true; }};
  }
}

std::string Autopilot::stage() const {
  return loadedStage(rt_);
}

bool Autopilot::atMenu() const {
  // Both tests count: a Menu scene found while a stage is still loaded is not yet the menu.
  return rt_.scenes().find("Menu") && stage().empty();
}

bool Autopilot::press(const std::string& control, const char* fallback) {
  // The second call lets go without looking at `control`, so a caller must not switch to another
  // control before it has seen true.
  if (pressing_) {
    pointer_.release();
    pressing_ = false;
    return true;
  }
  auto* ui = rt_.subsystem<engine::ui::UiSystem>();
  const auto rect = ui ? ui->screenRectOf(control) : std::nullopt;
  if (!rect) {
    // A control that is not shown also returns true, even without a fallback: true means there is
    // nothing left to do, not that something was clicked.
    if (fallback) raise(rt_, fallback);
    return true;
  }
  // Aims at the middle: a control at x 100 that is 40 wide is pressed at x 120.
  pointer_.press({rect->x + rect->width / 2, rect->y + rect->height / 2});
  pressing_ = true;
  return false;
}

const LevelBuffPurchaser* Autopilot::cheapestUpgrade(float budget) const {
  // Without an interface there is no button to press, so no upgrade counts as affordable and the
  // menu never sets off to shop.
  if (!rt_.subsystem<engine::ui::UiSystem>()) return nullptr;
  const LevelBuffPurchaser* cheapest = nullptr;
  for (const LevelBuffPurchaser* p : rt_.findAll<LevelBuffPurchaser>()) {
    // A buff at its cap has its buy group switched off.
    const auto* group = p->sceneObject().getComponent<engine::ui::CanvasGroup>();
    if (group && !group->interactable) continue;
    // The strict comparison keeps the first of equal costs. With costs 50, 30 and 30 and a budget
    // of 40, the first 30 is returned.
    if (p->currCost <= budget && (!cheapest || p->currCost < cheapest->currCost)) cheapest = p;
  }
  return cheapest;
}

std::string Autopilot::affordableUpgrade() const {
  const auto* cash = rt_.assets().get<Tamsel::FloatObject>("economy/Cash");
  const LevelBuffPurchaser* cheapest = cash ? cheapestUpgrade(cash->value) : nullptr;
  // The scene object's name doubles as the control name that shop() hands to press().
  return cheapest ? cheapest->sceneObject().name() : "";
}

bool Autopilot::onUpgradesPage() const {
  return menuOpen("Upgrades");
}

bool Autopilot::watchAd() {
  if (!ads_) ads_ = rt_.subsystem<engine::services::AdService>();
  if (!ads_ || !ads_->isShowing()) return false;
  // Headless ads end by themselves; a full-screen one is closed once it has run its length.
  if (ads_->settings().fullScreen && ads_->showingSecondsLeft() <= 0) press("CloseAd", nullptr);
  // True holds back the rest of update(), so no pause runs down behind an ad.
  return true;
}

bool Autopilot::menuOpen(const std::string& name) const {
  for (auto* ui : rt_.findAll<Tamsel::UI::UIManager>()) {
    const auto* menu = ui->currentMenu.get();
    if (menu && menu->MenuName() == name) return true;
  }
  return false;
}

bool Autopilot::takeRevive() {
  if (!menuOpen("Revive")) return false;
  // Watches the video when one is ready; otherwise lets the offer run out.
  RewardedVideoAd* video = rt_.findFirst<RewardedVideoAd>();
  if (video && video->isLoaded) press("ReviveWatch", nullptr);
  // True with or without a video, which keeps the scripted player still while the offer is open.
  return true;
}

bool Autopilot::collectGifts() {
  if (!menuOpen("Gifts")) return false;
  // Counted here because update() returns before its own countdown while the popup is open, so no
  // frame is counted twice. During a press wait_ is already spent, so the release is not held up.
  if ((wait_ -= rt_.time().unscaledDeltaTime) > 0) return true;
  // A ready video doubles every gift of the day, as a player who likes more would take it.
  bool collectable = false;
  for (DailyGift* gift : rt_.findAll<DailyGift>())
    collectable = collectable || (gift->isUnlock && !gift->isCollected);
  // The claim button disables itself once its video is ready, so it is found by its object.
  engine::SceneObject* button = rt_.findObject("ClaimDouble");
  if (ClaimReward* claim = button ? button->getComponent<ClaimReward>() : nullptr) {
    if (collectable && claim->adLoaded) {
      if (press("ClaimDouble", nullptr)) wait_ = kLookAtMenuSeconds;
      return true;
    }
    // Without this wait the loop below would take the gifts at single value while the doubling
    // video is still loading.
    if (collectable && claim->isActiveAndEnabled() && claim->showTextOnce) return true;  // loading
  }
  for (DailyGift* gift : rt_.findAll<DailyGift>()) {
    // One gift for each click: a collected one is skipped on the next pass, and when none is left
    // the popup is closed. The pause between two gifts is 1 / 2 = 0.5 s.
    if (gift->isUnlock && !gift->isCollected) {
      const std::string day = gift->sceneObject().name();
      if (press(day.c_str(), nullptr)) wait_ = kLookAtMenuSeconds / 2;
      return true;
    }
  }
  if (press("CloseGifts", nullptr)) wait_ = kLookAtMenuSeconds;
  return true;
}

// On the upgrades page: buys while the cash lasts, then goes back to the main page.
void Autopilot::shop(float dt) {
  // The countdown stands still during a press, so the release comes in the next call.
  if (!pressing_ && (wait_ -= dt) > 0) return;
  // Chosen only between clicks, so a change of cash or cost cannot turn a held buy button into a
  // press of the back button. With 100 in cash and upgrades at 40 and 70, the first goes for 40;
  // if 60 is then left, only a price of 60 or less gets another click.
  if (!pressing_) buying_ = affordableUpgrade();
  if (!buying_.empty()) {
    if (press(buying_, nullptr)) wait_ = kLookAtUpgradeSeconds;
    return;
  }
  if (press("UpgradesBack", nullptr)) {
    phase_ = Phase::AtMenu;
    wait_ = kLookAtMenuSeconds;
    // Keeps the menu from opening this page again until a match has been started, which clears the
    // flag.
    shopped_ = true;
  }
}

namespace {

// The shop's buy button priced by tag (the cells' own buttons derive from it).
const PurchaseBtn* tagPricedBuyButton(engine::Runtime& rt) {
  for (const PurchaseBtn* b : rt.findAll<PurchaseBtn>())
    if (b->sceneObject().name() == "BuyRandom") return b;
  return nullptr;
}

}  // namespace

bool Autopilot::cashToSpare() const {
  const auto* cash = rt_.assets().get<Tamsel::FloatObject>("economy/Cash");
  const PurchaseBtn* buy = tagPricedBuyButton(rt_);
  // A price of zero or less is refused, as it would pass the sum below with hardly any cash.
  if (!cash || !buy || !rt_.subsystem<engine::ui::UiSystem>() || !buy->hasLockedItem() ||
      buy->price() <= 0)
    return false;
  // The budget is unlimited because this upgrade is only a measure of what to hold back; it need
  // not be affordable now.
  const LevelBuffPurchaser* upgrade = cheapestUpgrade(std::numeric_limits<float>::infinity());
  const float kept = upgrade ? kUpgradesKeptForItem * upgrade->currCost : 0.f;
  // With an item at 500 and the cheapest upgrade at 120, the cash must reach 500 + 2 * 120 = 740.
  // When no upgrade is left to buy, the item's price alone is enough.
  return buy->price() + kept <= cash->value;
}

void Autopilot::buyItem(float dt) {
  if (!pressing_ && (wait_ -= dt) > 0) return;
  // The visit is two clicks in a row. itemBought_ is also set when the buy button is not shown, so
  // the visit moves on to the way back in either case.
  if (!itemBought_) {
    if (press("BuyRandom", nullptr)) {
      itemBought_ = true;
      wait_ = kLookAtUpgradeSeconds;
    }
    return;
  }
  if (press("ShopBack", nullptr)) {
    phase_ = Phase::AtMenu;
    wait_ = kLookAtMenuSeconds;
    itemShopped_ = true;
  }
}

void Autopilot::startInArena() {
  auto* chosen = rt_.assets().get<Tamsel::Map::SelectedLevelData>("map/SelectedLevel");
  auto* start = rt_.assets().get<Tamsel::Events::EventObject>("events/app/OnStartGame");
  if (!chosen || !start) return;
  chosen->Set(chosen->gameMode, 0, arena, arena);
  // The selection must be set before this call, as it travels with the event as its argument.
  start->Invoke(Objs{engine::Value(chosen)});
}

void Autopilot::update() {
  if (watchAd()) return;
  // Unscaled time keeps the pauses running when the game's time is slowed or stopped. A frame that
  // reports no time counts as 1/60 s, so a pause still ends.
  const float dt = rt_.time().unscaledDeltaTime > 0 ? rt_.time().unscaledDeltaTime : 1.f / 60.f;
  switch (phase_) {
    case Phase::AtMenu:
      if (!atMenu() || collectGifts()) return;
      if (!pressing_ && (wait_ -= dt) > 0) return;
      // Between clicks the game's state picks the branch; during one the flag does. Otherwise a
      // popup that closes under the held button would hand the release to another branch, which
      // would take it for its own finished click. The shop and upgrades branches below work the
      // same way.
      if (pressing_ ? answeringRate_ : menuOpen("Rate")) {
        // A player answers "later" to the rating popup, then looks at the menu again.
        answeringRate_ = true;
        if (press("RateLater", "economy/OnOpenMenu")) {
          answeringRate_ = false;
          wait_ = kLookAtMenuSeconds;
        }
        return;
      }
      if (!pressing_ && onUpgradesPage()) {  // the menu can open there by itself
        phase_ = Phase::Shopping;
        return;
      }
      // The item comes before the upgrades: those are bought until the cheapest costs more than
      // the cash, and after that cashToSpare() could not hold while an upgrade remains.
      if (!itemShopped_ && (pressing_ ? openingShop_ : cashToSpare())) {
        openingShop_ = true;
        if (press("ShopButton", nullptr)) {
          openingShop_ = false;
          itemBought_ = false;
          phase_ = Phase::BuyingItem;
          wait_ = kLookAtUpgradeSeconds;
        }
        return;
      }
      if (!shopped_ && (pressing_ ? opening_ : !affordableUpgrade().empty())) {
        opening_ = true;
        if (press("UpgradesButton", nullptr)) {
          opening_ = false;
          phase_ = Phase::Shopping;
          wait_ = kLookAtUpgradeSeconds;
        }
        return;
      }
      if (arena >= 0) {
        startInArena();
        phase_ = Phase::Starting;
        // A new match allows one more visit to each page when the menu comes back.
        shopped_ = itemShopped_ = false;
      } else if (press("Play", "events/app/OnStartGame")) {
        phase_ = Phase::Starting;
        shopped_ = itemShopped_ = false;
      }
      return;
    case Phase::Shopping:
      shop(dt);
      return;
    case Phase::BuyingItem:
      buyItem(dt);
      return;
    case Phase::Starting:
      if (stage().empty()) return;
      // Cleared once the stage is there, so an earlier notice cannot end this match on its first
      // frame.
      matchEnded_ = false;
      phase_ = Phase::Playing;
      [[fallthrough]];
    case Phase::Playing:
      if (takeRevive()) return;
      player_.update();
      if (!matchEnded_) return;
      phase_ = Phase::Reading;
      wait_ = kReadResultSeconds;
      return;
    case Phase::Reading:
      // Stops during the click on Continue, because the player moves the same pointer.
      if (!pressing_) player_.update();  // the hand comes to rest
      if ((wait_ -= dt) > 0) return;
      if (press("Continue", "events/OnMatchContinue")) phase_ = Phase::Leaving;
      return;
    case Phase::Leaving:
      // The menu counts as reached only when the stage is gone too, so the old stage cannot be
      // taken for the next match.
      if (!atMenu()) return;
      phase_ = Phase::AtMenu;
      wait_ = kLookAtMenuSeconds;
      return;
  }
}
