// The player's play sessions, saved as "All_Sessions_Data": when each began and ended, how long
// it lasted, how long the player had been away before it, and the user segment. A rest of at
// least `sessionRestMinThreshold` minutes ends the session and starts a new one.
#pragma once

#include "engine/core/DateTime.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "game/core/Singleton.h"
#include "game/services/SessionsData.h"

#include <optional>

class SessionManager : public Tamsel::Collections::Singleton<SessionManager> {
 public:
  std::string dataFileName = "All_Sessions_Data";
  float sessionRestMinThreshold = 0;  // minutes
  engine::Ref<Tamsel::Events::EventObject> OnNewSessionCreated;
  Tamsel::Events::RegisterEvent DoLoadSessionData, DoSaveSessionData, DoStartRest, DoStopRest;
  // Shared by the class: the history (none before the first load) and the current session's
  // position in it.
  static inline std::optional<SessionsData> sessionsData;
  static inline std::int32_t currentSessionIndex = 0;
  engine::DateTime sessionStartDateTime, sessionEndDateTime, restTimeStart, restTimeStop;

  // Reads the history back (an empty one without a file) and appends a new current session.
  void LoadSessionData();
  // Ends the current session now and saves the whole history.
  void SaveSessionData();
  void StartRest();
  // A rest of at least the threshold saves, reloads with a new session and announces it.
  void StopRest();
  // The handlers of the same names, which ignore their arguments.
  void LoadSessionData(const Objs&) { LoadSessionData(); }
  void SaveSessionData(const Objs&) { SaveSessionData(); }
  void StartRest(const Objs&) { StartRest(); }
  void StopRest(const Objs&) { StopRest(); }

  // Null when there is none.
  static SessionData* GetCurrentSessionData();
  static SessionData* GetPreviousSessionData();

  void onCreate() override;
  void onDestroy() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  static engine::DateTime now();
  bool registered_ = false;
};
