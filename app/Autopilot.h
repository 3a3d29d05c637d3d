// Plays the whole game without a person: from the menu it presses Play, the scripted player plays
// the match, and on the result it presses Continue, pausing where a person would look. Between
// matches it is thrifty: while it can afford an upgrade it opens the upgrades page and buys the
// cheapest one. Buttons are pressed through the pointer; without an interface (content that has
// none) the requests are raised directly and nothing is bought. Used by `gapshot sim` and by
// `gapshot play --autoplay`.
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

  static constexpr float kLookAtMenuSeconds = 1.f;
  static constexpr float kReadResultSeconds = 1.5f;
  static constexpr float kLookAtUpgradeSeconds = 0.6f;

 private:
  // Presses the named control through the pointer, or raises `fallback` (when given) when there
  // is none shown; true once done (a press is let go in the next frame).
  bool press(const std::string& control, const char* fallback);
  // The buy button of the cheapest upgrade the cash pays for; empty when there is none.
  std::string affordableUpgrade() const;
  void shop(float dt);
  bool onUpgradesPage() const;

  engine::Runtime& rt_;
  engine::ScriptedPointer& pointer_;
  ScriptedPlayer player_;
  bool pressing_ = false;
  engine::ScopedBinding ended_;  // hears the match-ended notice
  Phase phase_ = Phase::AtMenu;
  float wait_ = kLookAtMenuSeconds;
  bool matchEnded_ = false;
  bool shopped_ = false;  // been to the upgrades page since the last match
  bool opening_ = false;  // pressing the upgrades button
  std::string buying_;    // the buy button being pressed; empty while leaving the page
};
