// The emission colour the glow effects write: base colour times a factor.
#pragma once

#include "engine/math/Vec.h"

namespace Emission {

inline constexpr const char* kProperty = "_EmissionColor";

constexpr engine::Color scaled(engine::Color base, float factor) {
  return {base.r * factor, base.g * factor, base.b * factor, base.a};
}

// t is kept within 0..1.
constexpr engine::Color lerp(engine::Color a, engine::Color b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace Emission
