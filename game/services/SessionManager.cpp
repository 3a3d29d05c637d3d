/*
 * Keeps a history of play sessions and writes it to a file. LoadSessionData opens a session by
 * appending an empty record, and SaveSessionData fills that record in and stores the whole
 * history. StopRest chains the two when a rest was long enough. The history and the current index
 * are static, while the start, end and rest times belong to the instance.
 */
#include "game/services/SessionManager.h"

#include "engine/core/TypeBuilder.h"
#include "game/persistence/SaveUtility.h"

using Tamsel::Utility::SaveUtility;

engine::DateTime SessionManager::now() {
  return engine::DateTime::local(engine::runtime().clock().now());
}

void SessionManager::onCreate() {
  // Only the instance accepted as the singleton registers handlers, so one event is not handled
  // twice.
  if (!InitSingleton(this)) return;
  DoLoadSessionData.Register(this, "LoadSessionData");
  DoSaveSessionData.Register(this, "SaveSessionData");
  DoStartRest.Register(this, "StartRest");
  DoStopRest.Register(this, "StopRest");
  registered_ = true;
}

void SessionManager::onDestroy() {
  if (!registered_) return;  // a second instance that removed itself
  DoLoadSessionData.Unregister();
  DoSaveSessionData.Unregister();
  DoStartRest.Unregister();
  DoStopRest.Unregister();
}

void SessionManager::LoadSessionData() {
  SessionsData loaded;
  SaveUtility::LoadFromBinaryFormatter(dataFileName, loaded);  // none: an empty history
  sessionsData = std::move(loaded);
  sessionStartDateTime = now();
  sessionsData->sessionData.emplace_back();
  // The new record is the last one: with 4 sessions loaded the size becomes 5 and the index 4.
  currentSessionIndex = static_cast<std::int32_t>(sessionsData->sessionData.size()) - 1;
}

void SessionManager::SaveSessionData() {
  sessionEndDateTime = now();
  SessionData* current = GetCurrentSessionData();
  if (!current) return;  // nothing loaded yet
  // Saving again during a session overwrites the same record with a later end and a longer
  // duration.
  current->sessionDuration = sessionEndDateTime - sessionStartDateTime;
  current->startTime = sessionStartDateTime;
  current->endTime = sessionEndDateTime;
  const SessionData* previous = GetPreviousSessionData();
  // A previous session that ended at 10:00 and a start at 10:30 give a rest of 30 minutes; the
  // first session gets zero.
  current->restTime = previous ? sessionStartDateTime - previous->endTime : engine::TimeSpan{};
  SaveUtility::SaveAsBinaryFormatter(*sessionsData, dataFileName);  // a failure is ignored
}

void SessionManager::StartRest() {
  restTimeStart = now();
}

void SessionManager::StopRest() {
  restTimeStop = now();
  constexpr double kTicksPerMinute = 60.0 * engine::TimeSpan::kTicksPerSecond;
  // A rest of 90 seconds is 1.5 minutes: a threshold of 2 returns here, one of 1.5 goes on. At the
  // default of 0 even a rest of no length starts a new session.
  if (double((restTimeStop - restTimeStart).ticks) / kTicksPerMinute < sessionRestMinThreshold)
    return;
  // Saving has to come first, since loading replaces the history in memory with the one from the
  // file.
  SaveSessionData();
  LoadSessionData();
  if (OnNewSessionCreated) OnNewSessionCreated->Invoke(Objs{engine::Value(this)});
}

SessionData* SessionManager::GetCurrentSessionData() {
  if (!sessionsData || currentSessionIndex < 0 ||
      currentSessionIndex >= static_cast<std::int32_t>(sessionsData->sessionData.size()))
    return nullptr;
  // Points into the vector, so it must not be kept across LoadSessionData, which replaces the
  // history.
  return &sessionsData->sessionData[static_cast<std::size_t>(currentSessionIndex)];
}

SessionData* SessionManager::GetPreviousSessionData() {
  // Index 0 has no predecessor. An index equal to the size is allowed, because the element read is
  // one lower.
  if (!sessionsData || currentSessionIndex < 1 ||
      currentSessionIndex > static_cast<std::int32_t>(sessionsData->sessionData.size()))
    return nullptr;
  return &sessionsData->sessionData[static_cast<std::size_t>(currentSessionIndex - 1)];
}

void SessionManager::reflect(engine::TypeRegistry& r) {
  using Self = SessionManager;
  using Handler = void (Self::*)(const Objs&);
  // The methods are overloaded, so each handler is cast to the form that takes Objs.
  r.type<SessionManager, engine::Component>("SessionManager")
      .field<&SessionManager::dataFileName>("dataFileName")
      .field<&SessionManager::sessionRestMinThreshold>("sessionRestMinThreshold")
      .field<&SessionManager::OnNewSessionCreated>("OnNewSessionCreated")
      .field<&SessionManager::DoLoadSessionData>("DoLoadSessionData")
      .field<&SessionManager::DoSaveSessionData>("DoSaveSessionData")
      .field<&SessionManager::DoStartRest>("DoStartRest")
      .field<&SessionManager::DoStopRest>("DoStopRest")
      .field<&SessionManager::sessionStartDateTime>("sessionStartDateTime")
      .field<&SessionManager::sessionEndDateTime>("sessionEndDateTime")
      .field<&SessionManager::restTimeStart>("restTimeStart")
      .field<&SessionManager::restTimeStop>("restTimeStop")
      .handler<static_cast<Handler>(&Self::LoadSessionData)>("LoadSessionData")
      .handler<static_cast<Handler>(&Self::SaveSessionData)>("SaveSessionData")
      .handler<static_cast<Handler>(&Self::StartRest)>("StartRest")
      .handler<static_cast<Handler>(&Self::StopRest)>("StopRest");
}
