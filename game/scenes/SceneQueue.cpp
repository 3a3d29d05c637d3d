/*
 * Keeps Queue scenes in arrival order in state owned by EngineScenes: loads join at the back, and
 * unloads take from the front.
 */
#include "game/scenes/SceneQueue.h"

#include "game/scenes/EngineScenes.h"

#include <algorithm>

namespace Tamsel::SceneManagement {

std::deque<std::shared_ptr<SceneData>>& SceneQueue::scenes() {
  return EngineScenes::state().queue;
}

void SceneQueue::LoadSceneAsync(const std::shared_ptr<SceneData>& record, engine::LoadMode mode,
                                std::int32_t limit) {
  EngineScenes::Load(record->name, mode, true);
  // The size is tested before the new record joins. A limit below -1 counts as 0, and unloading an
  // empty queue does nothing.
  if (limit != -1 && scenes().size() >= static_cast<std::size_t>(std::max(limit, 0)))
    UnloadSceneAsync();
  scenes().push_back(record);
}

void SceneQueue::UnloadSceneAsync() {
  auto& queue = scenes();
  if (queue.empty()) return;
  // Own pointer, so the record outlives its queue entry.
  std::shared_ptr<SceneData> oldest = queue.front();
  queue.pop_front();
  oldest->SetParent(nullptr);
  EngineScenes::UnloadAsync(oldest->name);
}

}  // namespace Tamsel::SceneManagement
