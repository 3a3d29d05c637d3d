/*
 * Plain pairs of range ends in float, signed and unsigned form, each with its own registration so
 * that reflected types can hold them as fields.
 */
#pragma once

#include "engine/core/TypeRegistry.h"

#include <cstdint>

// Ranges; no ordering of the two ends is enforced.
struct RangedFloat {
  // Default construction gives the range 0 to 0; the two-argument constructor stores its arguments
  // as given.
  float minValue = 0, maxValue = 0;
  RangedFloat() = default;
  RangedFloat(float min, float max) : minValue(min), maxValue(max) {}
  static void reflect(engine::TypeRegistry& r);
};

struct RangedInt {
  std::int32_t minValue = 0, maxValue = 0;
  RangedInt() = default;
  RangedInt(std::int32_t min, std::int32_t max) : minValue(min), maxValue(max) {}
  static void reflect(engine::TypeRegistry& r);
};

struct RangedUint {
  std::uint32_t minValue = 0, maxValue = 0;
  RangedUint() = default;
  RangedUint(std::uint32_t min, std::uint32_t max) : minValue(min), maxValue(max) {}
  static void reflect(engine::TypeRegistry& r);
};
