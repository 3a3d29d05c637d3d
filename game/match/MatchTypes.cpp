#include "game/match/MatchTypes.h"

#include "game/match/PuckZoneManager.h"
#include "game/match/ScoreManager.h"

void registerMatchTypes(engine::TypeRegistry& r) {
  SOR_PuckPosTracker::reflect(r);
  SOR_GameScore::reflect(r);
  PuckZoneManager::reflect(r);
  HitZone::reflect(r);
  ScoreManager::reflect(r);
}
