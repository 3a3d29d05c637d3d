// The one exchangeable scene shared by every scene controller.
#pragma once

#include "game/scenes/SceneData.h"

#include <memory>

namespace Tamsel::SceneManagement {

class SceneSwap {
 public:
  // The current swap record (`_sceneData`), or null. Empty at the start of every run.
  static std::shared_ptr<SceneData>& current();

  // Unloads the current swap scene when it has another name, loads the record's scene and makes
  // it current. Asking for the current one again loads it again and unloads nothing.
  static void LoadSceneAsync(const std::shared_ptr<SceneData>& record, engine::LoadMode mode);
  // Detaches the current record from its parent, unloads its scene and clears the slot; nothing
  // when there is none.
  static void UnloadSceneAsync();
};

}  // namespace Tamsel::SceneManagement
