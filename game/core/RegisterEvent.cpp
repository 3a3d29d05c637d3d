/*
 * Connects speakers' events to listeners' handlers by filling in link records and passing them to
 * EventController. A RegisterEvent handles two groups: the configured list, joined and undone as a
 * whole, and joins added at run time, kept in a map under a key made of speaker and event name. An
 * EventMap has just the list, and links its entries as configured.
 */
#include "game/core/RegisterEvent.h"

#include "engine/core/TypeBuilder.h"
#include "game/core/EventController.h"

namespace Tamsel::Events {

void RegisterEvent::Register(engine::Object* listener, const std::string& eventHandler) {
  for (EventData& entry : list) {
    // The listener side is overwritten on each entry, so whatever content holds there has no
    // effect; the speaker side is left alone.
    entry.listenerParent = listener;
    entry.listener = listener;
    entry.eventHandler = eventHandler;
    EventController::LinkEntry(entry);
  }
}

void RegisterEvent::Unregister() {
  for (EventData& entry : list)
    EventController::UnlinkEntry(entry);
  for (auto& [key, entry] : runtimeEventData)
    EventController::EventUnlinker(entry);
}

// A speaker with id 42 and event "OnHit" gives "42 OnHit"; a null speaker counts as id 0. Listener
// and handler are not part of the key, so one speaker's event has room for one run-time join.
std::string RegisterEvent::GenerateKey(engine::Object* speaker, const std::string& eventName) {
  return std::to_string(speaker ? speaker->instanceId() : 0) + " " + eventName;
}

void RegisterEvent::AddSpeaker(engine::Object* speaker, const std::string& eventName,
                               engine::Object* listener, const std::string& eventHandler) {
  EventData entry;
  entry.speakerParent = speaker;
  entry.speaker = speaker;
  entry.eventName = eventName;
  entry.listenerParent = listener;
  entry.listener = listener;
  entry.eventHandler = eventHandler;
  entry.dataType = DataType::RuntimeData;
  auto [it, added] = runtimeEventData.emplace(GenerateKey(speaker, eventName), entry);
  if (!added) return;  // the earlier record stays
  // Links the record stored in the map, not the local `entry`, which ends with this call. Map
  // elements keep their address when others are added or removed.
  EventController::EventLinker(it->second);
}

bool RegisterEvent::RemoveSpeaker(engine::Object* speaker, const std::string& eventName) {
  auto it = runtimeEventData.find(GenerateKey(speaker, eventName));
  if (it == runtimeEventData.end()) return false;
  // Unlink before erasing: the erase destroys the record that the unlinker is given.
  EventController::EventUnlinker(it->second);
  runtimeEventData.erase(it);
  return true;
}

void RegisterEvent::reflect(engine::TypeRegistry& r) {
  r.type<RegisterEvent>("Tamsel.Events.RegisterEvent").field<&RegisterEvent::list>("list");
}

void EventMap::Register() {
  for (EventData& entry : list)
    EventController::LinkEntry(entry);
}

void EventMap::Unregister() {
  for (EventData& entry : list)
    EventController::UnlinkEntry(entry);
}

void EventMap::reflect(engine::TypeRegistry& r) {
  r.type<EventMap>("Tamsel.Events.EventMap").field<&EventMap::list>("list");
}

}  // namespace Tamsel::Events
