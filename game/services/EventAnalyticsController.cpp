/*
 * Ties named events of the game to event analytics. While the controller is enabled, its entries
 * have handlers on their speakers' events. A fired Log entry runs its log data's DoLogEvent, which
 * gathers the parameters and calls the static DoLogEvent here; that one sends the event and then
 * raises OnCustomLog. Problems checks the same entries without attaching them.
 */
#include "game/services/EventAnalyticsController.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/services/DependencyCheck.h"
#include "engine/services/EventAnalytics.h"

namespace services = engine::services;

void EventAnalyticsController::onCreate() {
  // Held as a Ref and tested in the callback, so the controller may be gone by then; the
  // collection setting is made either way.
  engine::Ref<EventAnalyticsController> self(this);
  services::checkDependencies(engine::runtime(), [self](const std::string&) {
  // Whatever the status: collection on unless this is a debug build.
#ifdef NDEBUG
    services::EventAnalytics::setCollectionEnabled(true);
#else
    services::EventAnalytics::setCollectionEnabled(false);
#endif
    if (self && self->OnAnalyticsInit) self->OnAnalyticsInit->Invoke(Objs{});
  });
}

engine::Result<EventAnalyticsController::Delegate> EventAnalyticsController::CreateDelegate(
    EventAnalyticsData& entry) {
  auto d = AnalyticsBase::CreateDelegate(entry);
  // An Event entry already has its handler from the base; only an entry still without one
  // continues.
  if (!d || d->handler) return d;
  const engine::HandlerInfo* h =
      engine::registry().of<EventAnalyticsLogData>().handler(entry.eventData.eventHandler);
  if (!h)
    return engine::Result<Delegate>::failure("the log data has no handler '" +
                                             entry.eventData.eventHandler + "'");
  // The binding points at the log data inside events.data, so that vector must not grow or shrink
  // while entries are attached.
  d->handler = engine::Binding{&entry.log, h->call, engine::Ref<engine::Object>(this)};
  return d;
}

std::vector<std::string> EventAnalyticsController::Problems() {
  std::vector<std::string> out = AnalyticsBase::Problems(events.data);
  for (std::size_t i = 0; i < events.data.size(); ++i) {
    for (const LogParameter& p : events.data[i].log.parameters) {
      // A Manual parameter sends fixed text and needs no component.
      if (p.type == AnalyticalFieldType::Manual) continue;
      const engine::Object* c = p.component.get();
      if (!c)
        out.push_back("entry " + std::to_string(i) + ": parameter '" + p.displayName +
                      "' has no component");
      else if (!c->type().field(p.fieldName) && !c->type().property(p.fieldName))
        out.push_back("entry " + std::to_string(i) + ": " + c->type().name() +
                      " has no field or property '" + p.fieldName + "'");
    }
  }
  return out;
}

void EventAnalyticsController::DoUserID(const Objs& objs) {
  std::optional<std::string> id = objs.get<std::string>(0);
  // From (sender, "abc") the id is "abc"; from no arguments it stays unset, and the emptiness test
  // guards objs[0].
  if (!id && !objs.empty() && !objs[0].is<std::string>()) id = objs.get<std::string>(1);
  services::EventAnalytics::setUserId(id);
  services::EventAnalytics::setUserProperty("DevUserID", id);
}

void EventAnalyticsController::DoLogEvent(const Objs& objs) {
  const auto name = objs.get<std::string>(0);
  const auto parameters = objs.shared<services::ServiceParameters>(1);
  // Without both, nothing is sent and OnCustomLog is not raised.
  if (!name || !parameters) {
    spdlog::error("analytics: DoLogEvent needs (name, parameters, log parameters)");
    return;
  }
  services::EventAnalytics::logEvent(*name, *parameters);
  OnCustomLog.raise(objs);
}

void EventAnalyticsController::reflect(engine::TypeRegistry& r) {
  r.type<EventAnalyticsController, engine::Component>("EventAnalyticsController")
      .field<&EventAnalyticsController::events>("events")
      .field<&EventAnalyticsController::OnAnalyticsInit>("OnAnalyticsInit")
      .event<&EventAnalyticsController::OnCustomLog>("OnCustomLog")
      .handler<&EventAnalyticsController::DoUserID>("DoUserID")
      .handler<&EventAnalyticsController::DoLogEvent>("DoLogEvent");
}
