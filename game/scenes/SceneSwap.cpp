/*
 * Keeps at most one Swap record, in a slot held by EngineScenes; loading another name first
 * empties the slot.
 */
#include "game/scenes/SceneSwap.h"

#include "game/scenes/EngineScenes.h"

namespace Tamsel::SceneManagement {

std::shared_ptr<SceneData>& SceneSwap::current() {
  return EngineScenes::state().swap;
}

void SceneSwap::LoadSceneAsync(const std::shared_ptr<SceneData>& record, engine::LoadMode mode) {
  if (current() && current()->name != record->name) UnloadSceneAsync();
  EngineScenes::Load(record->name, mode, true);
  current() = record;
}

void SceneSwap::UnloadSceneAsync() {
  // A copy, not a reference to the slot: the record is still needed while it is detached and
  // unloaded.
  std::shared_ptr<SceneData> record = current();
  if (!record) return;
  record->SetParent(nullptr);
  EngineScenes::UnloadAsync(record->name);
  current() = nullptr;
}

}  // namespace Tamsel::SceneManagement
