#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one seedable random source of a run.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0x6a7b5c3d) : engine_(seed) {}
  void seed(std::uint64_t seed) { engine_.seed(seed); }

  // [lo, hi) for integers; equal bounds give lo. Reversed bounds draw from (hi, lo].
  int range(int lo, int hi);
  // [lo, hi] for floats, both ends included.
  float range(float lo, float hi);
  // [0, 1].
  float value() { return range(0.f, 1.f); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace engine
