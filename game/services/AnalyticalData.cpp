/*
 * Registers the types that describe an analytics controller's entries.
 */
#include "game/services/AnalyticalData.h"

#include "engine/core/TypeBuilder.h"

void AnalyticalData::reflect(engine::TypeRegistry& r) {
  // These numbers repeat the enum's own, so both must change together.
  r.enumeration<AnalyticalDataType>("AnalyticalDataType", {{"Log", 0}, {"Event", 1}});
  r.type<AnalyticalData>("AnalyticalData")
      .field<&AnalyticalData::type>("type")
      .field<&AnalyticalData::description>("description")
      .field<&AnalyticalData::eventData>("eventData");
}

void EventAnalyticsData::reflect(engine::TypeRegistry& r) {
  // Naming AnalyticalData as the base is why type, description and eventData are not listed again
  // here.
  r.type<EventAnalyticsData, AnalyticalData>("EventAnalyticsData")
      .field<&EventAnalyticsData::log>("log");
}

void EventAnalyticsEvent::reflect(engine::TypeRegistry& r) {
  r.type<EventAnalyticsEvent>("EventAnalyticsEvent").field<&EventAnalyticsEvent::data>("data");
}
