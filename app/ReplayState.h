// The game state a replay must reach again: the match score, where every puck on the board lies,
// and how far the cash, gems and trophies have moved since the run began. Samples taken through
// the run are chained, so the run's hash changes with any difference along the way.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Runtime;
}

class ReplayState {
 public:
  // Takes the wallets and trophies as they are now (the saves loaded) as the start.
  explicit ReplayState(engine::Runtime& rt);

  // The state now, as 16 hexadecimal digits; chained into the run's hash.
  std::string sample();
  // The chain of every sample so far.
  std::string runHash() const;

 private:
  engine::Runtime& rt_;
  float cash_ = 0, gems_ = 0;
  std::int32_t trophies_ = 0;
  std::uint64_t chain_;
};
