// Reports the game's key moments to event analytics without analytics calls in the game: each
// entry of `events` names a speaker's event and what to send when it fires (see AnalyticsBase).
#pragma once

#include "game/core/EventObject.h"
#include "game/services/AnalyticsBase.h"

class EventAnalyticsController : public AnalyticsBase<EventAnalyticsData> {
 public:
  EventAnalyticsEvent events;
  engine::Ref<Tamsel::Events::EventObject> OnAnalyticsInit;  // raised when the service is ready
  // Raised after every logged event with (name, service parameters, LogParameter list); shared
  // by every controller.
  static inline Tamsel::Events::EventAction OnCustomLog;

  // objs[0]: the id as text (when objs[0] is no text, the text at objs[1], as an event raised
  // with (sender, id) carries it); anything else clears the id. Also sets the user property
  // "DevUserID".
  static void DoUserID(const Objs& objs);
  // objs: (event name, service parameters as a shared ServiceParameters, the LogParameter list
  // as a shared vector). Logs the event, then raises OnCustomLog with the same objs.
  static void DoLogEvent(const Objs& objs);

  // Entries that would not attach, and Object parameters naming no member of their component.
  std::vector<std::string> Problems();

  void onCreate() override;
  void onEnable() override { RegisterEvents(events.data); }
  void onDisable() override { UnregisterEvents(); }

  static void reflect(engine::TypeRegistry& r);

 protected:
  // A Log entry's handler is its log data's operation named by `eventHandler`.
  engine::Result<Delegate> CreateDelegate(EventAnalyticsData& entry) override;
};
