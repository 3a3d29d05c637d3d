#include "game/match/StoreUserData.h"

#include "engine/core/TypeBuilder.h"
#include "game/match/GamePreferences.h"

#include <cmath>
#include <spdlog/spdlog.h>

namespace {

// A stored value that cannot be an average (not finite, a negative count) reads as missing: 0.
// Left in, it would poison every average computed from it for good.
float storedFloat(const engine::storage::PreferenceStore& store, const char* key) {
  const float v = store.getFloat(key);
  if (std::isfinite(v)) return v;
  spdlog::warn("StoreUserData: stored '{}' is not a number; read as 0", key);
  return 0;
}

std::int32_t storedCount(const engine::storage::PreferenceStore& store, const char* key) {
  const std::int32_t v = store.getInt(key);
  if (v >= 0) return v;
  spdlog::warn("StoreUserData: stored '{}' is negative; read as 0", key);
  return 0;
}

}  // namespace

void StoreUserData::onEnable() {
  OnPlayerSlingReleased.Register(this, "PlayerSlingReleased");
  DoSave.Register(this, "Save");
  const auto& store = GamePreferences::store();
  slingCount = storedCount(store, kSlingCount);
  totalLerpSpeed = storedFloat(store, kTotalLerpSpeed);
  // The delay total is not stored: it is taken back from the stored average over the same
  // count, so total and count keep covering the same shots and the average stays one.
  const float avgDelay = storedFloat(store, kAvgDelayAfterLaunch);
  totalDelay = avgDelay * static_cast<float>(slingCount);
  if (playerStats) {
    playerStats->atAvgLerpSpeed = storedFloat(store, kAvgLerpSpeed);
    playerStats->atAvgDelayAfterLaunch = avgDelay;
  }
}

void StoreUserData::onDisable() {
  OnPlayerSlingReleased.Unregister();
  DoSave.Unregister();
  GamePreferences::save();  // a match left before its end keeps its shots
}

void StoreUserData::onApplicationPause(bool paused) {
  if (paused) GamePreferences::save();
}

void StoreUserData::onApplicationQuit() {
  GamePreferences::save();
}

void StoreUserData::Save(const Objs&) {
  GamePreferences::save();
}

void StoreUserData::PlayerSlingReleased(const Objs&) {
  slingCount += 1;
  if (playerStats) {
    totalLerpSpeed += playerStats->pgAvgLerpSpeed;
    totalDelay += playerStats->pgAvgDelayAfterLaunch;
  }
  const float count = static_cast<float>(slingCount);
  const float avgLerpSpeed = totalLerpSpeed / count;
  const float avgDelay = totalDelay / count;

  auto& store = GamePreferences::store();
  store.setInt(kSlingCount, slingCount);
  store.setFloat(kTotalLerpSpeed, totalLerpSpeed);
  store.setFloat(kAvgLerpSpeed, avgLerpSpeed);
  store.setFloat(kAvgDelayAfterLaunch, avgDelay);

  if (playerStats) {
    playerStats->atAvgLerpSpeed = avgLerpSpeed;
    playerStats->atAvgDelayAfterLaunch = avgDelay;
  }
}

void StoreUserData::ResetAllValues() {
  auto& store = GamePreferences::store();
  store.setInt(kSlingCount, 0);
  store.setFloat(kTotalLerpSpeed, 0);
  store.setFloat(kAvgLerpSpeed, 0);
  store.setFloat(kAvgDelayAfterLaunch, 0);
  GamePreferences::save();
}

void StoreUserData::reflect(engine::TypeRegistry& r) {
  using Self = StoreUserData;
  r.type<Self, engine::Component>("StoreUserData")
      .field<&Self::playerStats>("playerStats")
      .field<&Self::OnPlayerSlingReleased>("OnPlayerSlingReleased")
      .field<&Self::DoSave>("DoSave")
      .field<&Self::slingCount>("slingCount")
      .field<&Self::totalLerpSpeed>("totalLerpSpeed")
      .field<&Self::totalDelay>("totalDelay")
      .handler<&Self::PlayerSlingReleased>("PlayerSlingReleased")
      .handler<&Self::Save>("Save")
      .operation<&Self::ResetAllValues>("ResetAllValues");
}
