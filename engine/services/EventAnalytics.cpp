/*
 * Turns each analytics call into a record() call on the service store, under the service name that
 * separates events from settings. Nothing is kept here, so the store's rows are the whole state.
 */
#include "engine/services/EventAnalytics.h"

namespace engine::services::EventAnalytics {
namespace {
// Keeps a cleared value (null) distinct from an empty text.
ServiceValue textOrNull(const std::optional<std::string>& text) {
  return text ? ServiceValue(*text) : ServiceValue();
}
}  // namespace

void setCollectionEnabled(bool enabled) {
  record("analytics_settings", "setAnalyticsCollectionEnabled", {{"enabled", enabled}});
}

void logEvent(const std::string& name, const ServiceParameters& parameters) {
  record("analytics", name, parameters);
}

void setUserId(const std::optional<std::string>& id) {
  record("analytics_settings", "setUserId", {{"id", textOrNull(id)}});
}

void setUserProperty(const std::string& name, const std::optional<std::string>& value) {
  record("analytics_settings", "setUserProperty", {{"name", name}, {"value", textOrNull(value)}});
}

}  // namespace engine::services::EventAnalytics
