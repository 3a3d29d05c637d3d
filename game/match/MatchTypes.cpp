#include "game/match/MatchTypes.h"

#include "game/economy/EconomyTypes.h"
#include "game/match/PuckZoneManager.h"
#include "game/match/SOR_SelectedPuckData.h"
#include "game/match/ScoreManager.h"
#include "game/match/SlingForceController.h"
#include "game/match/SlingLineRendererController.h"
#include "game/match/StatsTypes.h"
#include "game/match/UserPuckController.h"

void registerMatchTypes(engine::TypeRegistry& r) {
  // The assets the match's fields name; registering twice adds nothing.
  registerEconomyTypes(r);
  registerStatsTypes(r);
  SOR_PuckPosTracker::reflect(r);
  SOR_GameScore::reflect(r);
  SOR_SelectedPuckData::reflect(r);
  PuckZoneManager::reflect(r);
  HitZone::reflect(r);
  ScoreManager::reflect(r);
  UserPuckController::reflect(r);
  SlingForceController::reflect(r);
  SlingLineRendererController::reflect(r);
}
