// Plays the whole game without a person: from the menu it presses Play, the scripted player plays
// the match, and on the result it presses Continue, pausing where a person would look. With cash
// to spare (twice the shop's price) it first buys one random item in the shop. Buttons
// are pressed through the pointer; without an interface (content that has none) the requests
// are raised directly. Used by `gapshot sim` and by `gapshot play --autoplay`.
#pragma once

#include "app/ScriptedPlayer.h"
#include "engine/core/ScopedBinding.h"

#include <cstdint>
#include <string>

namespace engine {
class Runtime;
class ScriptedPointer;
}  // namespace engine

class Autopilot {
 public:
  enum class Phase { AtMenu, Shopping, Starting, Playing, Reading, Leaving };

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
  const ScriptedPlayer& player() const { return player_; }
  // Items the shop's purchaser has unlocked so far.
  int itemsBought() const { return itemsBought_; }

  static constexpr float kLookAtMenuSeconds = 1.f;
  static constexpr float kReadResultSeconds = 1.5f;
  static constexpr float kShopStepSeconds = 1.f;  // for a page to come in, a purchase to show

 private:
  // Presses the named control through the pointer, or raises `fallback` (when not empty) when
  // there is none shown; true once done (a press is let go in the next frame).
  bool press(const char* control, const char* fallback);
  // The buy button's price is at most half the cash, and it has something left to sell.
  bool canAffordShopping() const;
  // One step of open shop, buy, back; true when the menu is reached again.
  bool shop(float dt);

  engine::Runtime& rt_;
  engine::ScriptedPointer& pointer_;
  ScriptedPlayer player_;
  bool pressing_ = false;
  engine::ScopedBinding ended_;  // hears the match-ended notice
  Phase phase_ = Phase::AtMenu;
  float wait_ = kLookAtMenuSeconds;
  bool matchEnded_ = false;
  engine::ScopedBinding purchased_;  // hears the shop's purchase notice
  int itemsBought_ = 0;
  int shopStep_ = 0;
  bool shopped_ = false;  // one purchase per visit to the menu
};
