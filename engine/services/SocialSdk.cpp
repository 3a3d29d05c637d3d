/*
 * Forwards calls to the service store and keeps the initialisation flags in a runtime slot. init()
 * hands ServiceTasks a task with no work of its own; the completion it returns flips the flags at
 * a later frame start.
 */
#include "engine/services/SocialSdk.h"

#include "engine/core/Runtime.h"
#include "engine/services/ServiceTasks.h"

namespace engine::services::SocialSdk {
namespace {
struct State : Subsystem {
  bool initialized = false;
  bool initializing = false;
};
}  // namespace

bool isInitialized() {
  if (!Runtime::exists()) return false;
  const State* state = Runtime::current().subsystem<State>();
  return state && state->initialized;
}

void init(Runtime& runtime, std::function<void()> done) {
  State& state = runtime.ensureSubsystem<State>();
  if (state.initialized || state.initializing) return;
  state.initializing = true;
  record("social_sdk", "init", {});
  // The completion runs on the main thread of this run, or not at all once the run has ended.
  ServiceTasks::of(runtime).run([done = std::move(done), &state]() -> std::function<void()> {
    return [done, &state] {
      state.initializing = false;
      // The flags change first, so isInitialized() is already true inside done().
      state.initialized = true;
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
  // The amount goes first, as a double, ahead of the caller's parameters; without an amount no
  // such parameter is added.
  if (valueToSum) all.insert(all.begin(), {"_valueToSum", *valueToSum});
  record("social", name ? *name : std::string(), all);
}

}  // namespace engine::services::SocialSdk
