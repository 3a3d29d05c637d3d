/*
 * Forwards analytics events to the social SDK. The bridge turns a list of LogParameter into
 * service parameters, while the controller sends one fixed event without parameters.
 */
#include "game/services/SocialAnalytics.h"

#include "engine/core/TypeBuilder.h"
#include "engine/services/SocialSdk.h"
#include "game/services/EventAnalyticsLogData.h"

#include <set>
#include <spdlog/spdlog.h>

namespace services = engine::services;

void SocialEventBridge::LogCustomEvent(const Objs& objs) {
  // Events that arrive before the SDK is initialised are dropped, not queued.
  if (!services::SocialSdk::isInitialized()) return;
  const auto name = objs.get<std::string>(0);
  // The name is read from position 0 and the list from position 2; without a list the event goes
  // out with no parameters.
  const auto list = objs.shared<std::vector<LogParameter>>(2);
  services::ServiceParameters parameters;
  std::set<std::string> names;
  if (list) {
    parameters.reserve(list->size());
    for (const LogParameter& p : *list) {
      // insert reports false for a name already present: level=3 followed by level=5 sends only
      // level=3.
      if (!names.insert(p.displayName).second) {
        spdlog::warn("social events: '{}' has the parameter '{}' twice; the first is sent",
                     name.value_or(""), p.displayName);
        continue;
      }
      // A Manual parameter sends its stored value; other types get theirs from GetValue.
      parameters.push_back({p.displayName, p.type == AnalyticalFieldType::Manual
                                               ? services::ServiceValue(p.value)
                                               : p.GetValue()});
    }
  }
  services::SocialSdk::logAppEvent(name, std::nullopt, parameters);
}

void SocialAnalyticsController::LogCompleteEvent(const Objs&) {
  services::SocialSdk::logAppEvent("CustomAppLaunched", std::nullopt, {});
}

void SocialEventBridge::reflect(engine::TypeRegistry& r) {
  r.type<SocialEventBridge, engine::Component>("SocialEventBridge")
      .field<&SocialEventBridge::DoLogCustomEvent>("DoLogCustomEvent")
      .handler<&SocialEventBridge::LogCustomEvent>("LogCustomEvent");
}

void SocialAnalyticsController::reflect(engine::TypeRegistry& r) {
  r.type<SocialAnalyticsController, engine::Component>("SocialAnalyticsController")
      .field<&SocialAnalyticsController::DoLogComplete>("DoLogComplete")
      .handler<&SocialAnalyticsController::LogCompleteEvent>("LogCompleteEvent");
}
