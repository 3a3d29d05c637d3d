/*
 * Gathers the reflection of the match classes into one call, so the registry learns their names,
 * fields and handlers together. The economy and stats groups go first, then the scoring and
 * shooting classes, then the board props. A new component here needs its header above and its own
 * reflect line below.
 */
#include "game/match/MatchTypes.h"

#include "game/economy/EconomyTypes.h"
#include "game/match/CapsuleJump.h"
#include "game/match/ColliderController.h"
#include "game/match/MoveAction.h"
#include "game/match/MovePuckToStartPos.h"
#include "game/match/MoveWalls.h"
#include "game/match/PlayerShotCrossing.h"
#include "game/match/PuckSizeController.h"
#include "game/match/PuckZoneManager.h"
#include "game/match/RotateAction.h"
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
  PlayerShotCrossing::reflect(r);
  ScoreManager::reflect(r);
  UserPuckController::reflect(r);
  SlingForceController::reflect(r);
  SlingLineRendererController::reflect(r);
  // Board props.
  MovePuckToStartPos::reflect(r);
  PuckSizeController::reflect(r);
  // Also registers the nested MoveParameters, which therefore has no line of its own here.
  MoveAction::reflect(r);
  MoveWalls::reflect(r);
  CapsuleJump::reflect(r);
  // Registered under the name "Tamsel.ColliderController", with its namespace.
  Tamsel::ColliderController::reflect(r);
  RotateAction::reflect(r);
}
