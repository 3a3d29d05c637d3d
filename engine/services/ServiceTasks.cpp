/*
 * Each task gets a thread of its own, and its completion passes through a mutex-guarded queue that
 * beginFrame() empties.
 */
#include "engine/services/ServiceTasks.h"

namespace engine::services {

ServiceTasks& ServiceTasks::of(Runtime& runtime) {
  return runtime.ensureSubsystem<ServiceTasks>();
}

ServiceTasks::~ServiceTasks() {
  threads_.clear();  // joins; completions still queued are dropped with the runtime
}

void ServiceTasks::run(std::function<std::function<void()>()> work) {
  threads_.emplace_back([this, work = std::move(work)] {
    std::function<void()> done = work();
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(done));
  });
}

void ServiceTasks::beginFrame() {
  std::deque<std::function<void()>> ready;
  {
    // Only the swap holds the lock, so completions run unlocked: one may call run(), and finishing
    // threads need not wait for it.
    std::lock_guard lock(mutex_);
    ready.swap(finished_);
  }
  for (auto& done : ready) {
    if (done) done();
  }
}

}  // namespace engine::services
