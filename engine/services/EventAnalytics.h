// The local event-analytics service: logged events with typed parameters, the user id and user
// properties, and the collection switch, each recorded in the service store ("analytics" holds
// the logged events by name, "analytics_settings" the other calls).
#pragma once

#include "engine/services/ServiceStore.h"

#include <optional>
#include <string>

namespace engine::services::EventAnalytics {

void setCollectionEnabled(bool enabled);
// Parameters are text, 64-bit integers or 64-bit floats, as the service takes them.
void logEvent(const std::string& name, const ServiceParameters& parameters);
// No id (nullopt) clears it.
void setUserId(const std::optional<std::string>& id);
void setUserProperty(const std::string& name, const std::optional<std::string>& value);

}  // namespace engine::services::EventAnalytics
