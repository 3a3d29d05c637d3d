/*
 * Describes the session records twice over: their fields to the type registry, and the types
 * themselves to NrbfRecords for the saved file. A field to be described must be added to its
 * type's reflect.
 */
#include "game/services/SessionsData.h"

#include "engine/core/TypeBuilder.h"
#include "game/persistence/NrbfRecords.h"

void UserSegementData::reflect(engine::TypeRegistry& r) {
  r.type<UserSegementData>("UserSegementData").field<&UserSegementData::userId>("userId");
  NrbfRecords::instance().record<UserSegementData>();
}

void SessionData::reflect(engine::TypeRegistry& r) {
  r.type<SessionData>("SessionData")
      .field<&SessionData::userSegementData>("userSegementData")
      .field<&SessionData::sessionDuration>("sessionDuration")
      .field<&SessionData::restTime>("restTime")
      .field<&SessionData::startTime>("startTime")
      .field<&SessionData::endTime>("endTime");
  NrbfRecords::instance().record<SessionData>();
  // SessionsData holds a vector of SessionData, so the list form is registered as well as the
  // single record.
  NrbfRecords::instance().list<SessionData>();
}

void SessionsData::reflect(engine::TypeRegistry& r) {
  r.type<SessionsData>("SessionsData").field<&SessionsData::sessionData>("sessionData");
  NrbfRecords::instance().record<SessionsData>();
}
