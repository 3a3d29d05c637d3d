/*
 * Turns pairs of names into joins between a speaker's event and a listener's handler, and undoes
 * them again. The public calls funnel into two helpers: one joins a listener's own handler, the
 * other takes a whole entry and may join the entry itself as the listener. Both look the names up
 * through registered type information, build a binding and add or remove it. Nothing is stored
 * here, so undoing builds the binding again from the same inputs.
 */
#include "game/core/EventController.h"

namespace Tamsel::Events {
namespace {

// Finds the speaker's event and the listener's handler; false when either name does not resolve.
bool resolve(engine::Object* speaker, const std::string& eventName, void* listener,
             const engine::TypeInfo& listenerType, const std::string& handlerName,
             engine::NamedEvent*& event, engine::HandlerCall& call) {
  if (!speaker || !listener) return false;
  const engine::EventInfo* e = speaker->type().event(eventName);
  const engine::HandlerInfo* h = listenerType.handler(handlerName);
  if (!e || !h) return false;
  // The registered event belongs to the class, so get() fetches the one inside this particular
  // speaker.
  event = &e->get(engine::targetOf(speaker));
  call = h->call;
  return true;
}

bool join(bool add, engine::Object* listener, engine::Object* speaker, const std::string& eventName,
          const std::string& eventHandler) {
  if (!listener) return false;
  engine::NamedEvent* event = nullptr;
  engine::HandlerCall call = nullptr;
  if (!resolve(speaker, eventName, engine::targetOf(listener), listener->type(), eventHandler,
               event, call))
    return false;
  engine::Binding b{engine::targetOf(listener), call, listener};
  // True means the names resolved; a remove that finds no matching binding is not reported.
  add ? event->add(b) : event->remove(b);
  return true;
}

// Joining needs live objects; undoing also works on objects destroyed this frame, whose disable
// and destroy callbacks unregister them.
engine::Object* side(const engine::Ref<engine::Object>& ref, bool add) {
  return add ? ref.get() : ref.peek();
}

bool joinEntry(bool add, EventData& entry) {
  if (entry.dataType == DataType::RuntimeData) {
    return join(add, side(entry.listener, add), side(entry.speaker, add), entry.eventName,
                entry.eventHandler);
  }
  // The entry itself listens. Its binding is tracked through the listener's life, so a destroyed
  // listener's entries go quiet with it.
  engine::Object* listener = side(entry.listener, add);
  if (!listener) return false;
  engine::NamedEvent* event = nullptr;
  engine::HandlerCall call = nullptr;
  // The handler is looked up on EventData, not on the listener, so an eventHandler name that does
  // not resolve still links here and shows up only as a call that does nothing.
  if (!resolve(side(entry.speaker, add), entry.eventName, &entry,
               engine::registry().of<EventData>(), "CallWithData", event, call)) {
    return false;
  }
  // The binding holds the entry's address, so the entry must stay in place between linking and
  // unlinking.
  engine::Binding b{&entry, call, listener};
  add ? event->add(b) : event->remove(b);
  return true;
}

}  // namespace

bool EventController::EventLinker(const EventData& d) {
  return join(true, d.listener.get(), d.speaker.get(), d.eventName, d.eventHandler);
}
bool EventController::EventUnlinker(const EventData& d) {
  return join(false, side(d.listener, false), side(d.speaker, false), d.eventName, d.eventHandler);
}
bool EventController::EventLinker(engine::Object* listener, engine::Object* speaker,
                                  const std::string& eventName, const std::string& eventHandler) {
  return join(true, listener, speaker, eventName, eventHandler);
}
bool EventController::EventUnlinker(engine::Object* listener, engine::Object* speaker,
                                    const std::string& eventName, const std::string& eventHandler) {
  return join(false, listener, speaker, eventName, eventHandler);
}
bool EventController::LinkEntry(EventData& entry) {
  return joinEntry(true, entry);
}
bool EventController::UnlinkEntry(EventData& entry) {
  return joinEntry(false, entry);
}

}  // namespace Tamsel::Events
