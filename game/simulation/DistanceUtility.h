// Nearest-point search over a sequence of points that first approaches a target and then moves
// away from it (a flight path, a route): a window of three is narrowed like a binary search, so
// on other sequences the answer is a local nearest point.
#pragma once

#include "engine/math/Vec.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace Tamsel::Utility {

struct DistanceUtility {
  // Length of (a - target) with each component weighted by the normalised weights.
  static float WeightedDistance(engine::Vec3 a, engine::Vec3 target, engine::Vec3 weights) {
    return engine::scale(a - target, weights.normalized()).length();
  }

  // The index of the nearest of `count` points (pointAt(i) gives point i); none for no points.
  template <class PointAt>
  static std::optional<std::size_t> GetNearestPointByDistance(std::size_t count, PointAt pointAt,
                                                              engine::Vec3 target,
                                                              engine::Vec3 weights) {
    if (count == 0) return std::nullopt;
    std::ptrdiff_t lo = 0, hi = static_cast<std::ptrdiff_t>(count) - 1;
    while (lo <= hi) {
      const std::ptrdiff_t mid = (lo + hi) / 2;
      const std::ptrdiff_t first = std::max(lo, mid - 1), last = std::min(hi, mid + 1);
      std::ptrdiff_t best = first;
      float bestDistance =
          WeightedDistance(pointAt(static_cast<std::size_t>(first)), target, weights);
      for (std::ptrdiff_t i = first + 1; i <= last; ++i) {
        const float d = WeightedDistance(pointAt(static_cast<std::size_t>(i)), target, weights);
        if (d < bestDistance) best = i, bestDistance = d;
      }
      const std::ptrdiff_t k = best - first;
      if (lo != mid && k == 1) return static_cast<std::size_t>(mid);
      if (hi - lo <= 2) return static_cast<std::size_t>(k == 0 ? first : last);
      if (k == 0)
        hi = mid - 1;
      else
        lo = mid + 1;
    }
    return std::nullopt;
  }
};

}  // namespace Tamsel::Utility
