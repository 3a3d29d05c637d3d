/*
 * Calls the reflect functions of the level flow in dependency order: each manager before the
 * states instantiated for it, and the generic versus states before the Map.Versus states built on
 * them.
 */
#include "game/scenes/LevelFlowTypes.h"

#include "game/scenes/LevelStates.h"
#include "game/scenes/VersusStates.h"

void registerLevelFlowTypes(engine::TypeRegistry& r) {
  Map::LevelManager::reflect(r);
  Map::LevelObject::reflect(r);
  // The empty suffix gives plain names such as "Map.LevelStartState"; the versus call below adds a
  // suffix to keep its names apart.
  Map::reflectLevelStates<Map::LevelManager>(r, "Map.", "");
  Map::Versus::VersusLevelManager::reflect(r);
  // The generic states instantiated for the versus manager: bases of the Map.Versus states.
  Map::reflectLevelStates<Map::Versus::VersusLevelManager>(r, "Map.",
                                                           "<Map.Versus.VersusLevelManager>");
  Map::Versus::LevelState::reflect(r);
  Map::Versus::LevelStartState::reflect(r);
  Map::Versus::LevelPlayState::reflect(r);
  Map::Versus::LevelCompleteState::reflect(r);
  Map::Versus::LevelFailState::reflect(r);
  Map::Versus::LevelReviveState::reflect(r);
  Map::Versus::LevelEndState::reflect(r);
}
