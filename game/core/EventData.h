#pragma once

#include "engine/core/TypeRegistry.h"
#include "game/core/EventAction.h"

#include <string>

namespace Tamsel::Events {

// What a linking entry passes to its handler.
enum class DataType : std::int32_t {
  RuntimeData = 0,  // the speaker's own list, unchanged
  None = 1,         // an empty list
  String = 2,
  Bool = 3,
  Int = 4,
  Float = 5,
  Object = 6,
};

// One linking entry: which event of which speaker is joined to which handler of which listener.
struct EventData {
  engine::Ref<engine::Object> speakerParent;
  engine::Ref<engine::Object> speaker;
  std::string eventName;
  engine::Ref<engine::Object> listenerParent;
  engine::Ref<engine::Object> listener;
  std::string eventHandler;
  DataType dataType = DataType::RuntimeData;
  std::string stringValue;
  bool boolValue = false;
  std::int32_t intValue = 0;
  float floatValue = 0;
  engine::Ref<engine::Object> objValue;

  // Joined in place of the listener for data-carrying entries: builds the list `dataType` selects
  // and calls `eventHandler` on `listener`, looked up at every call.
  void CallWithData(const Objs& objs);

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::Events
