/*
 * Hands the one registry to each class's own reflect, which holds its field list.
 */
#include "game/match/StatsTypes.h"

#include "game/match/SOR_StatsHolder.h"
#include "game/match/StatsCalculator.h"
#include "game/match/StoreUserData.h"

void registerStatsTypes(engine::TypeRegistry& r) {
  SOR_StatsHolder::reflect(r);
  StoreUserData::reflect(r);
  StatsCalculator::reflect(r);
}
