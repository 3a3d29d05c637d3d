/*
 * Lets load and unload requests carry a level where the base controller expects a scene name. Each
 * override rewrites the request through WithSceneName and hands it to the base handler, which does
 * the checking and the loading; a level without a current stage ends the request there.
 */
#include "game/scenes/MapSceneController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/scenes/LevelData.h"

#include <spdlog/spdlog.h>

namespace Tamsel::SceneManagement {

std::optional<Objs> MapSceneController::WithSceneName(const Objs& objs) const {
  const auto* level = objs.object<Map::LevelData>(0);
  if (!level) return objs;
  const Map::Stage* stage = level->currentStage();
  if (!stage) {
    spdlog::warn("scene controller on '{}': level '{}' has no current stage to load",
                 sceneObject().name(), level->name());
    return std::nullopt;
  }
  // Works on a copy, so the raised request stays unchanged. Only element 0 differs: [level, 1,
  // "world", 0] becomes [stage name, 1, "world", 0].
  std::vector<engine::Value> values = objs.values();
  values[0] = engine::Value(stage->name);
  return Objs(std::move(values));
}

void MapSceneController::LoadScene(const Objs& objs) {
  if (auto request = WithSceneName(objs)) SceneController::LoadScene(*request);
}

void MapSceneController::LoadSceneAsync(const Objs& objs) {
  if (auto request = WithSceneName(objs)) SceneController::LoadSceneAsync(*request);
}

void MapSceneController::UnloadSceneAsync(const Objs& objs) {
  if (auto request = WithSceneName(objs)) SceneController::UnloadSceneAsync(*request);
}

void MapSceneController::reflect(engine::TypeRegistry& r) {
  // The handlers are the base's, called through their overrides.
  r.type<MapSceneController, SceneController>("Tamsel.SceneManagement.MapSceneController");
}

}  // namespace Tamsel::SceneManagement
