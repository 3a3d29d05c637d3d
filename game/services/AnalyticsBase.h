// An analytics controller's attaching: while it is enabled, each of its entries has a handler on
// the named event of its speaker. Attaching stops at the first entry that cannot be attached (a
// configuration error, logged), so later entries stay unattached.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/services/AnalyticalData.h"

#include <optional>
#include <spdlog/spdlog.h>
#include <string>
#include <vector>

template <class T>
class AnalyticsBase : public engine::Component {
 public:
  struct Delegate {
    engine::Ref<engine::Object> speaker;
    const engine::EventInfo* event = nullptr;
    std::optional<engine::Binding> handler;  // none yet: the subclass makes it
  };

  // Every entry's problem, without attaching anything (for the content check).
  std::vector<std::string> Problems(std::vector<T>& entries) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      auto d = CreateDelegate(entries[i]);
      if (!d) out.push_back("entry " + std::to_string(i) + ": " + d.error());
    }
    return out;
  }

 protected:
  void RegisterEvents(std::vector<T>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      auto d = CreateDelegate(entries[i]);
      if (!d) {
        spdlog::error(
            "analytics on '{}': entry {} ('{}'): {}; it and the entries after it are "
            "not attached",
            sceneObject().name(), i, entries[i].description, d.error());
        return;
      }
      d->event->get(engine::targetOf(d->speaker.get())).add(*d->handler);
      attached_.push_back(std::move(d.value()));
    }
  }
  // Removes what RegisterEvents added (also from speakers destroyed this frame).
  void UnregisterEvents() {
    for (const Delegate& d : attached_) {
      if (engine::Object* speaker = d.speaker.peek())
        d.event->get(engine::targetOf(speaker)).remove(*d.handler);
    }
    attached_.clear();
  }

  // The speaker's event and, for an Event entry, the listener's class operation named by
  // `eventHandler` (letter case ignored).
  virtual engine::Result<Delegate> CreateDelegate(T& entry) {
    const Tamsel::Events::EventData& e = entry.eventData;
    engine::Object* speaker = e.speaker.get();
    if (!speaker) return engine::Result<Delegate>::failure("no speaker");
    Delegate d{speaker, speaker->type().event(e.eventName), std::nullopt};
    if (!d.event)
      return engine::Result<Delegate>::failure(speaker->type().name() + " '" + speaker->name() +
                                               "' has no event '" + e.eventName + "'");
    if (entry.type == AnalyticalDataType::Event) {
      engine::Object* listener = e.listener.get();
      const engine::HandlerInfo* h =
          listener ? listener->type().handlerIgnoringCase(e.eventHandler) : nullptr;
      if (!h)
        return engine::Result<Delegate>::failure(
            (listener ? listener->type().name() : std::string("no listener")) +
            " has no handler '" + e.eventHandler + "'");
      d.handler = engine::Binding{engine::targetOf(listener), h->call,
                                  engine::Ref<engine::Object>(listener)};
    }
    return d;
  }

 private:
  std::vector<Delegate> attached_;
};
