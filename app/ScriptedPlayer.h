// A stand-in for a person at the board. It plays only through the pointer: it looks at where the
// player's pucks lie, presses on one, drags it into the launch area, pulls the finger back along
// a line through the gap that clears the props standing there and the ways the moving ones are
// about to sweep (straight or off a rail), and lets go once such a line is open. Skill (0 to 1)
// narrows its aim error and quickens its pace; its own random source keeps its choices apart from
// the game's.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vec.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <random>

namespace engine {
class Runtime;
class ScriptedPointer;
}  // namespace engine
class UserPuckController;

// A run of consecutive indices: the lines across the middle that are open side by side.
struct OpenRun {
  int start = 0;
  int length = 0;  // 0: no index is open
};

// Some index in [0, count) that `open` accepts, looked for coarsely first (every few indices
// outwards from the middle, then the ones between), asking about each index at most once; -1 when
// none is.
int someOpenIndex(int count, const std::function<bool(int)>& open);

// The first of the longest runs of indices in [0, count) that `open` accepts. It asks `open` about
// each index at most once and skips the indices that cannot belong to a longer run than the best
// found so far, so a wide run costs few questions.
OpenRun widestOpenRun(int count, const std::function<bool(int)>& open);

class ScriptedPlayer {
 public:
  ScriptedPlayer(engine::Runtime& runtime, engine::ScriptedPointer& pointer, float skill,
                 std::uint64_t seed);

  // Acts for the coming frame; call before each Runtime::frame.
  void update();

  float skill() const { return skill_; }

 private:
  enum class Phase { Resting, Carrying, Settling, Holding };

  // The board's control while a round is being played, else null.
  UserPuckController* control();
  bool pickPuck();
  std::optional<engine::Vec3> pullBack(engine::Vec3 puck) const;
  engine::Vec3 chooseHold();
  // A point to carry a puck by on its way from `from` to `to` when a prop stands between them.
  std::optional<engine::Vec3> detour(engine::Vec3 from, engine::Vec3 to) const;
  void rest(float seconds);
  void moveFinger(engine::Vec3 to);
  float uniform(float lo, float hi);
  float gaussian(float sigma);

  engine::Runtime& rt_;
  engine::ScriptedPointer& pointer_;
  engine::Ref<UserPuckController> control_;  // found once per board
  float skill_;
  std::mt19937_64 random_;

  Phase phase_ = Phase::Resting;
  float wait_ = 0;                   // seconds left in the current phase's pause
  float look_ = 0;                   // seconds to the next look at the board while holding
  float phaseTime_ = 0;              // seconds spent in the current phase
  engine::Vec3 finger_;              // where the finger touches the board
  engine::Vec3 hold_;                // where the puck is carried to in the launch area
  std::optional<engine::Vec3> via_;  // a point to carry it by first, round a prop
  engine::Vec3 aim_;                 // where the finger pulls back to
  float radius_ = 0.225f;            // of the puck in hand
  float aimError_ = 0;               // radians the current shot turns off its line
};
