// The saved play sessions.
#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

struct UserSegementData {
  std::string userId;
  static void reflect(engine::TypeRegistry& r);
};

struct SessionData {
  UserSegementData userSegementData;
  engine::TimeSpan sessionDuration;
  // The time from the previous session's end to this startTime; zero for the first session.
  engine::TimeSpan restTime;
  engine::DateTime startTime;
  engine::DateTime endTime;
  static void reflect(engine::TypeRegistry& r);
};

struct SessionsData {
  // Oldest first: a new session is appended at the back.
  std::vector<SessionData> sessionData;
  static void reflect(engine::TypeRegistry& r);
};
