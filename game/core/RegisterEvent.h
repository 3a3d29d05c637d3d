#pragma once

#include "game/core/EventData.h"

#include <deque>
#include <map>
#include <string>

namespace Tamsel::Events {

// Held by a listening component: joins content-named speakers' events to one of the owner's
// handlers while the owner is enabled.
class RegisterEvent {
 public:
  // A deque: data-carrying entries are joined by address, so appending to a registered list must
  // leave the joined entries where they are.
  std::deque<EventData> list;
  // Joins added at run time by AddSpeaker, keyed by GenerateKey. Not saved.
  std::map<std::string, EventData> runtimeEventData;

  virtual ~RegisterEvent() = default;

  // Joins every entry of `list` to `eventHandler` of `listener`. Registering twice without
  // unregistering makes the handler run twice per raise.
  virtual void Register(engine::Object* listener, const std::string& eventHandler);
  // Undoes the joins of `list`, then those recorded in runtimeEventData (which stay recorded).
  virtual void Unregister();

  void AddSpeaker(engine::Object* speaker, const std::string& eventName, engine::Object* listener,
                  const std::string& eventHandler);
  bool RemoveSpeaker(engine::Object* speaker, const std::string& eventName);
  static std::string GenerateKey(engine::Object* speaker, const std::string& eventName);

  static void reflect(engine::TypeRegistry& r);
};

// Linking entries whose listener side is configured too.
class EventMap {
 public:
  std::deque<EventData> list;  // a deque for the same reason as RegisterEvent's

  virtual ~EventMap() = default;
  virtual void Register();
  virtual void Unregister();

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::Events
