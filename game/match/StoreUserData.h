#pragma once

#include "engine/core/Component.h"
#include "game/core/RegisterEvent.h"
#include "game/match/SOR_StatsHolder.h"

// Folds the player's per-game averages, at every player shot, into all-time averages kept in the
// preference store, and publishes them in the player's statistics asset for the AI to read. The
// store is written at the end of a match (DoSave), at pause and quit, and when the component goes
// (a match left midway), never per shot.
class StoreUserData : public engine::Component {
 public:
  static constexpr const char* kSlingCount = "SlingCount";
  static constexpr const char* kTotalLerpSpeed = "totalLerpSpeed";
  static constexpr const char* kAvgLerpSpeed = "avgLerpSpeed";
  static constexpr const char* kAvgDelayAfterLaunch = "avgDelayAfterLaunch";

  engine::Ref<SOR_StatsHolder> playerStats;
  Tamsel::Events::RegisterEvent OnPlayerSlingReleased;  // the player's shot notice
  Tamsel::Events::RegisterEvent DoSave;                 // the match's end
  std::int32_t slingCount = 0;                          // player shots ever recorded
  float totalLerpSpeed = 0;  // sum of the sampled per-game drag-speed averages
  // Sum of the sampled per-game delay averages over all recorded shots; not stored, but read
  // back at enable as the stored delay average times the count.
  float totalDelay = 0;

  // Reads the store once per enable.
  void onEnable() override;
  void onDisable() override;
  void onApplicationPause(bool paused) override;
  void onApplicationQuit() override;

  // One player shot: samples the per-game averages, stores the all-time ones.
  void PlayerSlingReleased(const Objs& objs);
  // Writes the store when a value changed since it was last written.
  void Save(const Objs& objs);
  // Stores 0 under the four keys and saves; the fields and the asset keep their values.
  void ResetAllValues();

  static void reflect(engine::TypeRegistry& r);
};
