// Integer sums that stop at the type's range instead of overflowing: counts loaded from save
// files can hold any value, and a signed overflow is undefined behaviour.
#pragma once

#include <cstdint>
#include <limits>

namespace engine {

inline std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
  std::int32_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int32_t>::max()
               : std::numeric_limits<std::int32_t>::min();
}

inline std::int32_t saturatingSub(std::int32_t a, std::int32_t b) {
  std::int32_t difference;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<std::int32_t>::max()
               : std::numeric_limits<std::int32_t>::min();
}

}  // namespace engine
