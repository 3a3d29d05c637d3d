#include "engine/core/Random.h"

namespace engine {

int Random::range(int lo, int hi) {
  if (lo == hi) return lo;
  // Draw in 64-bit space so spans near the int limits do not overflow.
  std::int64_t span = static_cast<std::int64_t>(hi) - lo;
  std::uint64_t n = span > 0 ? static_cast<std::uint64_t>(span) : static_cast<std::uint64_t>(-span);
  std::uint64_t draw = engine_() % n;  // bias is below 2^-31 for the spans used here
  return span > 0 ? static_cast<int>(lo + static_cast<std::int64_t>(draw))
                  : static_cast<int>(lo - static_cast<std::int64_t>(draw));
}

float Random::range(float lo, float hi) {
  // 24 bits of randomness mapped onto [0, 1] with both ends reachable.
  float t = static_cast<float>(engine_() >> 40) / static_cast<float>((1u << 24) - 1);
  return lo + (hi - lo) * t;
}

}  // namespace engine
