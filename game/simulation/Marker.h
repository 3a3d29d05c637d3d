// The points a trajectory preview records, and the queries over them. A marker list is taken to
// approach a target and then move away from it; on other lists the queries give a local answer.
#pragma once

#include "engine/math/Vec.h"
#include "game/simulation/DistanceUtility.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class TypeRegistry;
}

namespace Tamsel::Simulation {

struct Marker {
  std::int32_t index = 0;
  engine::Vec3 point;      // the copy's position after the step
  engine::Vec3 direction;  // unit vector to the next marker; set when that one is made
  float displacement = 0;  // path length from the first marker
  float time = 0;          // simulated seconds from the first marker
  static void reflect(engine::TypeRegistry& r);
};

struct BallMarker : Marker {
  engine::Vec3 velocity;
  static void reflect(engine::TypeRegistry& r);
};

inline constexpr engine::Vec3 kAllAxes{1, 1, 1};

template <class J>
std::optional<J> GetNearestMarkerByDistance(const std::vector<J>& markers, engine::Vec3 target,
                                            engine::Vec3 weights = kAllAxes) {
  const auto i = Tamsel::Utility::DistanceUtility::GetNearestPointByDistance(
      markers.size(), [&](std::size_t k) { return markers[k].point; }, target, weights);
  if (!i) return std::nullopt;
  return markers[*i];
}

// The nearest marker, or the one before it when the target lies behind it. A target behind the
// first marker has none.
template <class J>
std::optional<J> GetNearestFacingMarkerByDistance(const std::vector<J>& markers,
                                                  engine::Vec3 target,
                                                  engine::Vec3 weights = kAllAxes) {
  std::optional<J> n = GetNearestMarkerByDistance(markers, target, weights);
  if (!n || engine::dot(target - n->point, n->direction) >= 0) return n;
  if (n->index <= 0 || static_cast<std::size_t>(n->index) > markers.size()) return std::nullopt;
  return markers[static_cast<std::size_t>(n->index - 1)];
}

// A marker placed where the path passes the target: the facing marker moved along its direction.
// From the first marker (no displacement yet) the time stays that marker's.
template <class J>
std::optional<J> GetMarkerByDistance(const std::vector<J>& markers, engine::Vec3 target,
                                     engine::Vec3 weights = kAllAxes) {
  std::optional<J> f = GetNearestFacingMarkerByDistance(markers, target, weights);
  if (!f) return std::nullopt;
  const float d =
      Tamsel::Utility::DistanceUtility::WeightedDistance(f->point, target, f->direction);
  J at = *f;
  at.point = f->point + f->direction * d;
  at.displacement = f->displacement + d;
  if (f->displacement > 0) at.time = (f->displacement + d) * f->time / f->displacement;
  return at;
}

template <class J, class F>
auto project(const std::vector<J>& markers, F field) {
  std::vector<std::remove_cvref_t<decltype(markers.front().*field)>> out;
  out.reserve(markers.size());
  for (const J& m : markers)
    out.push_back(m.*field);
  return out;
}
template <class J>
std::vector<std::int32_t> GetIndexes(const std::vector<J>& m) {
  return project(m, &J::index);
}
template <class J>
std::vector<engine::Vec3> GetPoints(const std::vector<J>& m) {
  return project(m, &J::point);
}
template <class J>
std::vector<engine::Vec3> GetDirections(const std::vector<J>& m) {
  return project(m, &J::direction);
}
template <class J>
std::vector<float> GetDisplacements(const std::vector<J>& m) {
  return project(m, &J::displacement);
}
template <class J>
std::vector<float> GetTime(const std::vector<J>& m) {
  return project(m, &J::time);
}

}  // namespace Tamsel::Simulation
