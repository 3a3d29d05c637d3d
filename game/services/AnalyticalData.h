// The entries of an analytics controller: which named event of which speaker triggers an entry,
// and what the entry does then (log an event, or call a fixed handler).
#pragma once

#include "game/core/EventData.h"
#include "game/services/EventAnalyticsLogData.h"

#include <string>
#include <vector>

enum class AnalyticalDataType : std::int32_t { Log = 0, Event = 1 };

struct AnalyticalData {
  AnalyticalDataType type = AnalyticalDataType::Log;
  std::string description;  // for the people configuring it
  // speaker/eventName: the trigger; for an Event entry listener/eventHandler name the handler, for
  // a Log entry eventHandler names the log data's operation ("DoLogEvent").
  Tamsel::Events::EventData eventData;

  static void reflect(engine::TypeRegistry& r);
};

struct EventAnalyticsData : AnalyticalData {
  EventAnalyticsLogData log;
  static void reflect(engine::TypeRegistry& r);
};

struct EventAnalyticsEvent {
  std::vector<EventAnalyticsData> data;
  static void reflect(engine::TypeRegistry& r);
};
