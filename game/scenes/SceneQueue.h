// The scene queue shared by every scene controller: first in, first out, bounded per request.
#pragma once

#include "game/scenes/SceneData.h"

#include <deque>
#include <memory>

namespace Tamsel::SceneManagement {

class SceneQueue {
 public:
  // The queued records, oldest first. Empty at the start of every run.
  static std::deque<std::shared_ptr<SceneData>>& scenes();

  // Starts the load, then, when `limit` is not -1 and the queue holds `limit` or more scenes,
  // unloads the oldest; then queues the record. So with limit 2 a third scene's load starts and
  // the first scene goes.
  static void LoadSceneAsync(const std::shared_ptr<SceneData>& record, engine::LoadMode mode,
                             std::int32_t limit);
  // Takes the oldest record off the queue, detaches it from its parent and unloads its scene;
  // nothing when the queue is empty.
  static void UnloadSceneAsync();
};

}  // namespace Tamsel::SceneManagement
