#pragma once

#include "engine/core/DataAsset.h"
#include "game/core/EventAction.h"

#include <string>

namespace Tamsel::Events {

// A shared event channel: components raise it, listeners join its OnResponse.
class EventObject : public engine::DataAsset {
 public:
  EventAction OnResponse;

  void Invoke(const Objs& objs) { OnResponse.raise(objs); }
  // The variants below build no list when nothing is joined.
  void Invoke();
  void Invoke(const std::string& text);
  void BoolInvoke(bool value);
  void Invoke(std::int32_t value);
  void Invoke(float value);
  void Invoke(engine::Object* value);

  static void reflect(engine::TypeRegistry& r);
};

// A record pairing an optional event asset with a code-side event of its own.
struct EventActionObject {
  engine::Ref<EventObject> eventObject;
  EventAction OnResponce;

  void Invoke(const Objs& objs);

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::Events
