/*
 * Delivers a configured value to a listener in place of whatever the speaker sent, and registers
 * the entry type that holds it. EventController joins CallWithData to the speaker's event; when
 * that is raised, the entry finds its listener, builds a list from its data type and calls the
 * named handler.
 */
#include "game/core/EventData.h"

#include "engine/core/TypeBuilder.h"

namespace Tamsel::Events {

// The incoming list is ignored: with dataType Int and intValue 5 the handler receives a list
// holding just 5. A listener that is gone or a handler name that does not resolve ends the call
// quietly.
void EventData::CallWithData(const Objs&) {
  engine::Object* target = listener.get();
  if (!target) return;
  const engine::HandlerInfo* h = target->type().handler(eventHandler);
  if (!h) return;
  Objs data;
  switch (dataType) {
    // LinkEntry joins RuntimeData entries straight to the listener, so here that type just shares
    // the empty list.
    case DataType::RuntimeData:
    case DataType::None:
      break;
    case DataType::String:
      data.push(stringValue);
      break;
    case DataType::Bool:
      data.push(boolValue);
      break;
    case DataType::Int:
      data.push(intValue);
      break;
    case DataType::Float:
      data.push(floatValue);
      break;
    case DataType::Object:
      data.push(engine::Value(objValue));
      break;
  }
  h->call(engine::targetOf(target), data);
}

void EventData::reflect(engine::TypeRegistry& r) {
  r.enumeration<DataType>("Tamsel.Events.DataType", {{"RuntimeData", 0},
                                                     {"None", 1},
                                                     {"String", 2},
                                                     {"Bool", 3},
                                                     {"Int", 4},
                                                     {"Float", 5},
                                                     {"Object", 6}});
  // LinkEntry finds CallWithData by the string registered here; changing one without the other
  // stops data-carrying entries from linking.
  r.type<EventData>("Tamsel.Events.EventData")
      .field<&EventData::speakerParent>("speakerParent")
      .field<&EventData::speaker>("speaker")
      .field<&EventData::eventName>("eventName")
      .field<&EventData::listenerParent>("listenerParent")
      .field<&EventData::listener>("listener")
      .field<&EventData::eventHandler>("eventHandler")
      .field<&EventData::dataType>("dataType")
      .field<&EventData::stringValue>("stringValue")
      .field<&EventData::boolValue>("boolValue")
      .field<&EventData::intValue>("intValue")
      .field<&EventData::floatValue>("floatValue")
      .field<&EventData::objValue>("objValue")
      .handler<&EventData::CallWithData>("CallWithData");
}

}  // namespace Tamsel::Events
