// The local social network's SDK: initialisation (completed off the main thread), app
// activation and app events with typed parameters, recorded in the service store ("social" holds
// the app events by name, "social_sdk" the other calls). Initialised once per run: the state is
// a slot of the runtime, so every run starts uninitialised.
#pragma once

#include "engine/services/ServiceStore.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Runtime;
}

namespace engine::services::SocialSdk {

// False when no runtime exists.
bool isInitialized();
// Initialises; `done` runs on the main thread once it has (nothing when already initialised).
void init(Runtime& runtime, std::function<void()> done);
void activateApp();
// `valueToSum` is the optional amount an app event adds up; parameters are text, 32-bit and
// 64-bit integers and floats.
void logAppEvent(const std::optional<std::string>& name, std::optional<double> valueToSum,
                 const ServiceParameters& parameters);
}  // namespace engine::services::SocialSdk
