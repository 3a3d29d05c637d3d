/*
 * Tries to create the data folder in a service task and turns the outcome into the status text.
 */
#include "engine/services/DependencyCheck.h"

#include "engine/services/ServiceTasks.h"
#include "engine/storage/DataFolder.h"

namespace engine::services {

void checkDependencies(Runtime& runtime, std::function<void(const std::string& status)> done) {
  ServiceTasks::of(runtime).run(
      [folder = storage::dataFolder(), done = std::move(done)]() -> std::function<void()> {
        auto made = folder.create();
        std::string status = made ? kAvailable : "unavailable: " + made.error();
        // Holds copies of the callback and the status, because the task's locals are gone when it
        // runs.
        return [done, status] { done(status); };
      });
}

}  // namespace engine::services
