/*
 * Zeroes the current game's averages when the object is enabled, and registers the per-game and
 * all-time values by name.
 */
#include "game/match/SOR_StatsHolder.h"

#include "engine/core/TypeBuilder.h"

void SOR_StatsHolder::onEnable() {
  // A per-game average added later needs its own line here, or it would carry the previous game's
  // value over.
  pgAvgTimeBetweenLaunches = 0;
  pgAvgShotForceGenerated = 0;
  pgAvglerpTime = 0;
  pgAvgLerpSpeed = 0;
  pgAvgDelayAfterLaunch = 0;
}

void SOR_StatsHolder::reflect(engine::TypeRegistry& r) {
  using Self = SOR_StatsHolder;
  r.type<Self, ReadOnlySO>("SOR_StatsHolder")
      .field<&Self::pgAvgTimeBetweenLaunches>("pgAvgTimeBetweenLaunches")
      .field<&Self::pgAvgShotForceGenerated>("pgAvgShotForceGenerated")
      .field<&Self::pgAvglerpTime>("pgAvglerpTime")
      .field<&Self::pgAvgLerpSpeed>("pgAvgLerpSpeed")
      .field<&Self::pgAvgDelayAfterLaunch>("pgAvgDelayAfterLaunch")
      .field<&Self::atAvgLerpSpeed>("atAvgLerpSpeed")
      .field<&Self::atAvgDelayAfterLaunch>("atAvgDelayAfterLaunch");
}
