// The shop's random picks: an index over the whole of a list, so every entry (the last one too)
// can be drawn. The engine's integer range excludes its upper bound, so the bound is the size.
#pragma once

#include "engine/core/Runtime.h"

#include <cstddef>

// An index in [0, count); 0 when count is 0 or 1.
inline std::size_t randomIndex(std::size_t count) {
  return count < 2 ? 0
                   : static_cast<std::size_t>(
                         engine::runtime().random().range(0, static_cast<int>(count)));
}
