// What a Log entry sends: an event name and parameters read, at the moment the entry fires, from
// named fields and properties of components (or fixed texts).
#pragma once

#include "engine/core/TypeRegistry.h"
#include "engine/services/ServiceStore.h"
#include "game/core/EventAction.h"

#include <optional>
#include <string>
#include <vector>

enum class AnalyticalFieldType : std::int32_t { Object = 0, Manual = 1 };

struct LogParameter {
  AnalyticalFieldType type = AnalyticalFieldType::Object;
  engine::Ref<engine::Object> obj;        // the scene object picked first; not read
  engine::Ref<engine::Object> component;  // whose member an Object parameter reads
  std::string value;                      // a Manual parameter's text; "null" after an empty read
  engine::Value valueObj;                 // the value read at the last log (run time only)
  std::string fieldName;                  // a field of the component, else a property
  std::string displayName;                // the parameter's name at the services

  // Reads the member into valueObj; the problem when `fieldName` names no member of
  // `component` (or there is no component).
  std::optional<std::string> Read();
  // The event-analytics parameter of the last read (a Manual parameter: its text).
  engine::services::ServiceParameter ToAnalytics();
  // valueObj as the social events take it: floats through 7 significant digits, ints at their
  // own width, anything else (also an empty value) as its text.
  engine::services::ServiceValue GetValue() const;

  static void reflect(engine::TypeRegistry& r);
};

struct EventAnalyticsLogData {
  std::string name;
  std::vector<LogParameter> parameters;

  // Handler "DoLogEvent": ignores `objs`, reads every parameter and logs the event through
  // EventAnalyticsController::DoLogEvent. A parameter that cannot be read stops the event.
  void DoLogEvent(const Objs& objs);

  static void reflect(engine::TypeRegistry& r);
};

// A float through a decimal of at most 7 significant digits into a double: 0.1f gives 0.1.
double decimalDouble(float f);
// The text form of a value, as the services get anything that is no number.
std::string textOf(const engine::Value& v);
