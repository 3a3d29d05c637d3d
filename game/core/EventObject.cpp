/*
 * Wraps single values in argument lists and raises them on a shared event asset. The short Invoke
 * forms check for listeners before building a list, and the record type below forwards one list to
 * both an asset and its own event.
 */
#include "game/core/EventObject.h"

#include "engine/core/TypeBuilder.h"

namespace Tamsel::Events {

void EventObject::Invoke() {
  if (!OnResponse.empty()) OnResponse.raise(Objs{});
}
void EventObject::Invoke(const std::string& text) {
  if (!OnResponse.empty()) OnResponse.raise(Objs{text});
}
// A plain Invoke(true) would promote the bool to int and pick the int32 overload; this separate
// name keeps it a bool.
void EventObject::BoolInvoke(bool value) {
  if (!OnResponse.empty()) OnResponse.raise(Objs{value});
}
void EventObject::Invoke(std::int32_t value) {
  if (!OnResponse.empty()) OnResponse.raise(Objs{value});
}
void EventObject::Invoke(float value) {
  if (!OnResponse.empty()) OnResponse.raise(Objs{value});
}
void EventObject::Invoke(engine::Object* value) {
  if (!OnResponse.empty()) OnResponse.raise(Objs{engine::Value(value)});
}

void EventObject::reflect(engine::TypeRegistry& r) {
  using Self = EventObject;
  // Invoke is overloaded, so each cast picks the one form to register.
  r.type<Self, engine::DataAsset>("Tamsel.Events.EventObject")
      .event<&Self::OnResponse>("OnResponse")
      .operation<static_cast<void (Self::*)()>(&Self::Invoke)>("Invoke")
      .operation<static_cast<void (Self::*)(const std::string&)>(&Self::Invoke)>("Invoke")
      .operation<&Self::BoolInvoke>("BoolInvoke")
      .operation<static_cast<void (Self::*)(std::int32_t)>(&Self::Invoke)>("Invoke")
      .operation<static_cast<void (Self::*)(float)>(&Self::Invoke)>("Invoke")
      .operation<static_cast<void (Self::*)(engine::Object*)>(&Self::Invoke)>("Invoke");
}

// The asset is raised before the record's own event; with no asset set, OnResponce is still
// raised.
void EventActionObject::Invoke(const Objs& objs) {
  if (EventObject* e = eventObject.get()) e->Invoke(objs);
  OnResponce.raise(objs);
}

void EventActionObject::reflect(engine::TypeRegistry& r) {
  r.type<EventActionObject>("Tamsel.Events.EventActionObject")
      .field<&EventActionObject::eventObject>("eventObject");
}

}  // namespace Tamsel::Events
