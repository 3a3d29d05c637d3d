#include "game/scenes/SceneTypes.h"

#include "game/scenes/LevelData.h"
#include "game/scenes/SceneController.h"

void registerSceneTypes(engine::TypeRegistry& r) {
  using namespace Tamsel::SceneManagement;
  using namespace Tamsel::Map;
  // Records first: the assets' fields refer to them.
  SceneData::reflect(r);
  SceneObject::reflect(r);
  SceneController::reflect(r);

  BaseStageData::reflect(r);
  Stage::reflect(r);
  LevelSaveData::reflect(r);
  Remap::reflect(r);
  MapIDSettings::reflect(r);
  LevelData::reflect(r);
}
