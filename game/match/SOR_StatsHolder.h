#pragma once

#include "game/core/ScriptableBases.h"

// How one side plays: running averages of the current game (pg...) and the player's all-time
// averages (at...). The player's control and sling write the per-game values, StoreUserData the
// all-time ones; the AI reads the player's all-time values to set its own pace.
class SOR_StatsHolder : public ReadOnlySO {
 public:
  float pgAvgTimeBetweenLaunches = 0;  // seconds between sling releases
  float pgAvgShotForceGenerated = 0;   // force factor per shot
  float pgAvglerpTime = 0;             // press-to-release (AI: move) time, seconds
  float pgAvgLerpSpeed = 0;            // drag (AI: slide) speed, units per second
  float pgAvgDelayAfterLaunch = 0;     // release to the next press, seconds
  float atAvgLerpSpeed = 0;
  float atAvgDelayAfterLaunch = 0;

  // A new game starts: the per-game values go back to 0, the all-time ones stay.
  void onEnable() override;

  static void reflect(engine::TypeRegistry& r);
};
