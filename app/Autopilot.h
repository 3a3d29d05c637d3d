// Plays the whole game without a person: from the menu it presses Play, the scripted player plays
// the match, and on the result it presses Continue, pausing where a person would look. Between
// matches it is thrifty: while it can afford an upgrade it opens the upgrades page and buys the
// cheapest one. With cash to spare (the shop's item and still twice its cheapest upgrade) it
// first buys one item in the shop, once between two matches. Buttons are pressed through the
// pointer; without an interface (content that has none) the requests are raised directly and
// nothing is bought. Ads are watched to their end and closed, the day's gifts collected and a
// second chance taken when a video is ready. Used by `gapshot sim` and by `gapshot play
// --autoplay`.
#pragma once

#include "app/ScriptedPlayer.h"
#include "engine/core/ScopedBinding.h"

#include <cstdint>
#include <string>

namespace engine {
class Runtime;
class ScriptedPointer;
namespace services {
class AdService;
}
}  // namespace engine

class LevelBuffPurchaser;

class Autopilot {
 public:
  enum class Phase { AtMenu, Shopping, BuyingItem, Starting, Playing, Reading, Leaving };

  Autopilot(engine::Runtime& runtime, engine::ScriptedPointer& pointer, float skill,
            std::uint64_t seed);
  Autopilot(const Autopilot&) = delete;
  Autopilot& operator=(const Autopilot&) = delete;

  // Acts for the coming frame; call before each Runtime::frame.
  void update();

  Phase phase() const { return phase_; }
  // The loaded stage scene ("Game/Versus/Arena2"), empty outside a game.
  std::string stage() const;
  bool atMenu() const;
  // Whether an interface manager has this menu open.
  bool menuOpen(const std::string& name) const;
  const ScriptedPlayer& player() const { return player_; }

  // The arena (0-3) every match starts in, chosen as the menu's arena buttons do; -1 presses
  // Play, which continues at the trophies' arena.
  int arena = -1;

  static constexpr float kLookAtMenuSeconds = 1.f;
  static constexpr float kReadResultSeconds = 1.5f;
  static constexpr float kLookAtUpgradeSeconds = 0.6f;
  static constexpr float kUpgradesKeptForItem = 2.f;

 private:
  // Presses the named control through the pointer, or raises `fallback` (when given) when there
  // is none shown; true once done (a press is let go in the next frame).
  bool press(const std::string& control, const char* fallback);
  // The buy button of the cheapest upgrade the cash pays for; empty when there is none.
  std::string affordableUpgrade() const;
  void shop(float dt);
  // The cheapest upgrade not at its cap that costs at most `budget`; none when there is none.
  const LevelBuffPurchaser* cheapestUpgrade(float budget) const;
  // Whether the cash pays for the shop's item on offer and still for kUpgradesKeptForItem
  // cheapest upgrades.
  bool cashToSpare() const;
  // In the shop: buys the offered item, then goes back to the main page.
  void buyItem(float dt);
  bool onUpgradesPage() const;
  // Waits out an ad on screen and closes it once its close button shows; true while one does.
  bool watchAd();
  // With the gift popup open: collects the day's gifts (at double value when a video is ready),
  // then closes it; true while it is open.
  bool collectGifts();
  // With the second-chance offer open: takes it when a video is ready; true while it is open.
  bool takeRevive();
  void startInArena();

  engine::Runtime& rt_;
  engine::ScriptedPointer& pointer_;
  // Looked for until found: a subsystem stays for the runtime's life.
  engine::services::AdService* ads_ = nullptr;
  ScriptedPlayer player_;
  bool pressing_ = false;
  engine::ScopedBinding ended_;  // hears the match-ended notice
  Phase phase_ = Phase::AtMenu;
  float wait_ = kLookAtMenuSeconds;
  bool matchEnded_ = false;
  bool shopped_ = false;        // been to the upgrades page since the last match
  bool opening_ = false;        // pressing the upgrades button
  bool itemShopped_ = false;    // been to the shop since the last match
  bool openingShop_ = false;    // pressing the shop button
  bool answeringRate_ = false;  // pressing the rating popup's "later"
  bool itemBought_ = false;     // pressed the shop's buy button on this visit
  std::string buying_;          // the buy button being pressed; empty while leaving the page
};
