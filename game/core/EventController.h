#pragma once

#include "game/core/EventData.h"

#include <string>

namespace Tamsel::Events {

// Joins and undoes named events by name. Each operation returns true when both names resolved.
// A handler is any operation registered on the listener's class or a base class that takes
// exactly one argument list.
class EventController {
 public:
  static bool EventLinker(const EventData& eventData);
  static bool EventUnlinker(const EventData& eventData);
  static bool EventLinker(engine::Object* listener, engine::Object* speaker,
                          const std::string& eventName, const std::string& eventHandler);
  static bool EventUnlinker(engine::Object* listener, engine::Object* speaker,
                            const std::string& eventName, const std::string& eventHandler);

  // One entry as configured: RuntimeData entries join the listener's handler; every other data
  // type joins the entry's own CallWithData.
  static bool LinkEntry(EventData& entry);
  static bool UnlinkEntry(EventData& entry);
};

}  // namespace Tamsel::Events
