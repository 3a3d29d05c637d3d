// Work a local service finishes off the main thread. Events and handler lists are main-thread
// only, so a task's completion is handed back: it runs on the main thread at the start of the
// first frame after the task finished (the frame's platform-event step).
#pragma once

#include "engine/core/Runtime.h"

#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::services {

class ServiceTasks : public Subsystem {
 public:
  // The runtime's task runner, installed at first use.
  static ServiceTasks& of(Runtime& runtime);
  ~ServiceTasks() override;

  // Runs `work` on a thread of its own; the completion it returns runs on the main thread.
  void run(std::function<std::function<void()>()> work);

  void beginFrame() override;

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> finished_;
  std::vector<std::jthread> threads_;
};

}  // namespace engine::services
