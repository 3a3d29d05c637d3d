/*
 * Turns members of live components into analytics parameters. DoLogEvent walks the parameter list
 * in order: Read fetches an Object parameter's member into valueObj, ToAnalytics converts it, and
 * the finished set goes to EventAnalyticsController::DoLogEvent together with the list itself.
 * GetValue converts the same stored read in another form, so it means something only after Read
 * has run. Both conversions use decimalDouble for floats and textOf for what is no number.
 */
#include "game/services/EventAnalyticsLogData.h"

#include "engine/core/TypeBuilder.h"
#include "game/services/EventAnalyticsController.h"

#include <cstdio>
#include <cstdlib>
#include <spdlog/spdlog.h>

namespace services = engine::services;

// Widening 0.1f directly gives 0.10000000149011612; printing it as "0.1" and parsing that gives
// the double 0.1. Digits past the seventh are rounded away, so 16777216 becomes 16777220.
double decimalDouble(float f) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(f));
  return std::strtod(text, nullptr);
}

std::string textOf(const engine::Value& v) {
  return std::visit(
      [](const auto& x) -> std::string {
        using V = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return "null";
        } else if constexpr (std::is_same_v<V, std::string>) {
          return x;
        } else if constexpr (std::is_same_v<V, bool>) {
          // Needs its own branch, as std::to_string would give 1 or 0.
          return x ? "True" : "False";
        } else if constexpr (std::is_same_v<V, engine::Vec2>) {
          char t[64];
          std::snprintf(t, sizeof t, "(%.2f, %.2f)", x.x, x.y);
          return t;
        } else if constexpr (std::is_same_v<V, engine::Vec3>) {
          char t[96];
          std::snprintf(t, sizeof t, "(%.2f, %.2f, %.2f)", x.x, x.y, x.z);
          return t;
        } else if constexpr (std::is_same_v<V, engine::ObjectRef>) {
          const engine::Object* o = x.get();
          return o ? o->name() + " (" + o->type().name() + ")" : "null";
        } else if constexpr (std::is_same_v<V, engine::SharedRef>) {
          const engine::TypeInfo* t = engine::registry().find(x.type);
          return t ? t->name() : "object";
        } else if constexpr (std::is_same_v<V, float>) {
          char t[32];
          std::snprintf(t, sizeof t, "%.7g", static_cast<double>(x));
          return t;
        } else {
          // std::to_string takes numbers only, so a new kind of value that is no number needs a
          // branch above.
          return std::to_string(x);
        }
      },
      v.storage());
}

namespace {
// An object reference that points at no object counts as empty too.
bool isEmpty(const engine::Value& v) {
  if (v.isEmpty()) return true;
  auto ref = v.as<engine::ObjectRef>();
  return ref && !ref->get();
}
}  // namespace

// A field wins over a property of the same name. On a problem valueObj keeps the value of the
// previous read.
std::optional<std::string> LogParameter::Read() {
  engine::Object* target = component.get();
  if (!target) return "parameter '" + displayName + "' has no component";
  const engine::TypeInfo& type = target->type();
  if (const engine::FieldInfo* f = type.field(fieldName)) {
    valueObj = f->read(engine::targetOf(target));
  } else if (const engine::PropertyInfo* p = type.property(fieldName)) {
    valueObj = p->read(engine::targetOf(target));
  } else {
    return type.name() + " has no field or property '" + fieldName + "'";
  }
  return std::nullopt;
}

services::ServiceParameter LogParameter::ToAnalytics() {
  if (type == AnalyticalFieldType::Manual) return {displayName, value};
  if (isEmpty(valueObj)) {
    value = "null";
    return {fieldName, std::string("null")};
  }
  if (auto d = valueObj.as<double>()) return {displayName, *d};
  if (auto f = valueObj.as<float>()) return {displayName, decimalDouble(*f)};
  if (auto i = valueObj.as<std::int64_t>()) return {displayName, *i};
  // Whole numbers go out as 64 bits here: an int32 5 becomes an int64 5, whereas GetValue keeps
  // its width.
  if (auto i = valueObj.as<std::int32_t>()) return {displayName, std::int64_t(*i)};
  return {displayName, textOf(valueObj)};
}

services::ServiceValue LogParameter::GetValue() const {
  if (auto d = valueObj.as<double>()) return *d;
  if (auto f = valueObj.as<float>()) return static_cast<float>(decimalDouble(*f));
  if (auto i = valueObj.as<std::int64_t>()) return *i;
  if (auto i = valueObj.as<std::int32_t>()) return *i;
  return isEmpty(valueObj) ? std::string("null") : textOf(valueObj);
}

// All or nothing: the first unreadable parameter ends the call before anything is sent, though the
// parameters before it keep their new valueObj. The list pointer has no owner, so releasing it
// deletes nothing, and holding on to it does not keep the list alive.
void EventAnalyticsLogData::DoLogEvent(const Objs&) {
  auto sent = std::make_shared<services::ServiceParameters>();
  sent->reserve(parameters.size());
  for (LogParameter& p : parameters) {
    if (p.type == AnalyticalFieldType::Object) {
      if (auto problem = p.Read()) {
        spdlog::error("analytics: event '{}' not logged: {}", name, *problem);
        return;
      }
    }
    sent->push_back(p.ToAnalytics());
  }
  // The list is passed on by reference; it lives as long as this log data.
  std::shared_ptr<std::vector<LogParameter>> list(std::shared_ptr<void>(), &parameters);
  // The order matters: the static DoLogEvent reads the name at 0 and the sent parameters at 1.
  EventAnalyticsController::DoLogEvent(
      Objs{name, engine::SharedRef::of(std::move(sent)), engine::SharedRef::of(std::move(list))});
}

void LogParameter::reflect(engine::TypeRegistry& r) {
  // valueObj is not registered below, since each log reads it anew.
  r.enumeration<AnalyticalFieldType>("AnalyticalFieldType", {{"Object", 0}, {"Manual", 1}});
  r.type<LogParameter>("LogParameter")
      .field<&LogParameter::type>("type")
      .field<&LogParameter::obj>("obj")
      .field<&LogParameter::component>("component")
      .field<&LogParameter::value>("value")
      .field<&LogParameter::fieldName>("fieldName")
      .field<&LogParameter::displayName>("displayName");
}

void EventAnalyticsLogData::reflect(engine::TypeRegistry& r) {
  // A Log entry's eventHandler is looked up among the handlers registered here.
  r.type<EventAnalyticsLogData>("EventAnalyticsLogData")
      .field<&EventAnalyticsLogData::name>("name")
      .field<&EventAnalyticsLogData::parameters>("parameters")
      .handler<&EventAnalyticsLogData::DoLogEvent>("DoLogEvent");
}
