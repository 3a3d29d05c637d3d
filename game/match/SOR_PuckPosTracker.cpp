/*
 * Finds pucks by the identity of their Transform, scanning the list from the front.
 */
#include "game/match/SOR_PuckPosTracker.h"

#include "engine/core/TypeBuilder.h"

#include <algorithm>

bool SOR_PuckPosTracker::Contains(const engine::Transform* puck) const {
  return std::any_of(pucks.begin(), pucks.end(), [&](const auto& p) { return p.get() == puck; });
}

void SOR_PuckPosTracker::Remove(engine::Transform* puck) {
  auto it =
      std::find_if(pucks.begin(), pucks.end(), [&](const auto& p) { return p.get() == puck; });
  // Only one entry goes, so a puck listed twice is still contained until it is removed again.
  if (it != pucks.end()) pucks.erase(it);
}

void SOR_PuckPosTracker::reflect(engine::TypeRegistry& r) {
  r.type<SOR_PuckPosTracker, ReadOnlySO>("SOR_PuckPosTracker")
      .field<&SOR_PuckPosTracker::pucks>("pucks");
}
