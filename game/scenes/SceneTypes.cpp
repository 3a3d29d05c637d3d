/*
 * Registers the scene and map classes in one fixed order, so that a class is known before another
 * builds on it.
 */
#include "game/scenes/SceneTypes.h"

#include "game/scenes/MapLoaderLabels.h"
#include "game/scenes/MapSceneController.h"
#include "game/scenes/SelectedLevelData.h"

void registerSceneTypes(engine::TypeRegistry& r) {
  using namespace Tamsel::SceneManagement;
  using namespace Tamsel::Map;
  // Records and bases first: the assets' fields refer to them.
  SceneData::reflect(r);
  // Holds a list of SceneData records, so it follows SceneData.
  SceneObject::reflect(r);
  SceneController::reflect(r);

  // Base of Stage, so it must come before it.
  BaseStageData::reflect(r);
  Stage::reflect(r);
  LevelSaveData::reflect(r);
  Remap::reflect(r);
  MapIDSettings::reflect(r);
  LevelData::reflect(r);
  MapManager::reflect(r);
  MapConfig::reflect(r);
  MapLoader::reflect(r);
  SelectedLevelData::reflect(r);
  MapLoaderLabels::reflect(r);
  MapSceneController::reflect(r);
}
