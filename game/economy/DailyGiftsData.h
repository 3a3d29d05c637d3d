// The saved state of the week of daily gifts.
#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <vector>

struct DayGiftData {
  bool isUnlocked = false;
  bool isCollected = false;
  static void reflect(engine::TypeRegistry& r);
};

struct DailyGiftsData {
  std::vector<DayGiftData> dayGiftData;  // day 1 first; empty after a weekly reset
  engine::DateTime lastGiftOpenOn;       // local midnight of the last collection or first start
  std::int32_t lastGiftCollected = 0;    // stored, not read
  std::int32_t numOfGiftsCollected = 0;  // always 0
  static void reflect(engine::TypeRegistry& r);
};
