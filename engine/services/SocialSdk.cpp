#include "engine/services/SocialSdk.h"

#include "engine/services/ServiceTasks.h"

namespace engine::services::SocialSdk {
namespace {
bool initialized = false;
bool initializing = false;
int generation = 0;  // a completion from before a reset is ignored
}  // namespace

bool isInitialized() {
  return initialized;
}

void init(Runtime& runtime, std::function<void()> done) {
  if (initialized || initializing) return;
  initializing = true;
  record("social_sdk", "init", {});
  ServiceTasks::of(runtime).run(
      [done = std::move(done), g = generation]() -> std::function<void()> {
        return [done, g] {
          if (g != generation) return;
          initializing = false;
          initialized = true;
          if (done) done();
        };
      });
}

void activateApp() {
  record("social_sdk", "activateApp", {});
}

void logAppEvent(const std::optional<std::string>& name, std::optional<double> valueToSum,
                 const ServiceParameters& parameters) {
  ServiceParameters all = parameters;
  if (valueToSum) all.insert(all.begin(), {"_valueToSum", *valueToSum});
  record("social", name ? *name : std::string(), all);
}

void reset() {
  initialized = initializing = false;
  ++generation;
}

}  // namespace engine::services::SocialSdk
