/*
 * Registers the two save records of the daily gifts twice: field by field with the type registry,
 * and as whole records with NrbfRecords.
 */
#include "game/economy/DailyGiftsData.h"

#include "engine/core/TypeBuilder.h"
#include "game/persistence/NrbfRecords.h"

void DayGiftData::reflect(engine::TypeRegistry& r) {
  r.type<DayGiftData>("DayGiftData")
      .field<&DayGiftData::isUnlocked>("isUnlocked")
      .field<&DayGiftData::isCollected>("isCollected");
  NrbfRecords::instance().record<DayGiftData>();
  // DailyGiftsData holds its days in a vector, so the list form of this record is registered as
  // well.
  NrbfRecords::instance().list<DayGiftData>();
}

void DailyGiftsData::reflect(engine::TypeRegistry& r) {
  r.type<DailyGiftsData>("DailyGiftsData")
      .field<&DailyGiftsData::dayGiftData>("dayGiftData")
      .field<&DailyGiftsData::lastGiftOpenOn>("lastGiftOpenOn")
      .field<&DailyGiftsData::lastGiftCollected>("lastGiftCollected")
      .field<&DailyGiftsData::numOfGiftsCollected>("numOfGiftsCollected");
  NrbfRecords::instance().record<DailyGiftsData>();
}
