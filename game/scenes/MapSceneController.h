// A scene controller whose requests may name a level instead of a scene: when objs[0] is a
// LevelData, the scene is that level's current stage (by its scene name).
#pragma once

#include "game/scenes/SceneController.h"

namespace Tamsel::SceneManagement {

class MapSceneController : public SceneController {
 public:
  using SceneController::LoadScene;
  using SceneController::LoadSceneAsync;
  using SceneController::UnloadSceneAsync;

  void LoadScene(const Objs& objs) override;
  void LoadSceneAsync(const Objs& objs) override;
  void UnloadSceneAsync(const Objs& objs) override;

  static void reflect(engine::TypeRegistry& r);

 private:
  // The request with a level replaced by its stage's name; empty, logged, for a level without
  // a current stage.
  std::optional<Objs> WithSceneName(const Objs& objs) const;
};

}  // namespace Tamsel::SceneManagement
