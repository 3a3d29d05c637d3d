/*
 * Keeps the week of gifts in one optional record and moves it on by calendar day. Load fills the
 * record at creation, tells listeners which saved days are collected or unlocked, then unlocks
 * more for the days gone by. Collecting runs through events: CollectAllUnlockedGifts or
 * ClaimXTimes asks, and SaveCollectedGift takes the answer but changes memory only. SaveRewardFile
 * writes the record, and CheckReset empties the week once its last day is collected.
 */
#include "game/economy/DailyGiftsManager.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "game/economy/DailyGift.h"
#include "game/persistence/SaveUtility.h"

#include <spdlog/spdlog.h>

using Tamsel::Utility::SaveUtility;

namespace {
constexpr std::int64_t kTicksPerDay = 86'400LL * engine::TimeSpan::kTicksPerSecond;
}

void DailyGiftsManager::onCreate() {
  // The handlers are registered before Load, because Load raises events and a listener may answer
  // at once with one of these four.
  DoSaveCollectedGift.Register(this, "SaveCollectedGift");
  DoSaveRewardFile.Register(this, "SaveRewardFile");
  DoCheckReset.Register(this, "CheckReset");
  DoClaimXTimes.Register(this, "ClaimXTimes");
  Load();
}

void DailyGiftsManager::onDestroy() {
  DoSaveCollectedGift.Unregister();
  DoSaveRewardFile.Unregister();
  DoCheckReset.Unregister();
  DoClaimXTimes.Unregister();
}

// Cuts local time down to midnight, so differences count calendar days and not spans of 24 hours:
// a gift taken at 23:50 is one day old at 00:10.
engine::DateTime DailyGiftsManager::today() const {
  return engine::DateTime::local(engine::runtime().clock().now()).date();
}

void DailyGiftsManager::raise(const engine::Ref<Tamsel::Events::EventObject>& event, Objs objs) {
  if (event) event->Invoke(objs);
}

void DailyGiftsManager::newWeek() {
  // A negative numOfDays counts as 0; cast straight to size_t it would become a huge size.
  dailyGiftData->dayGiftData.assign(std::size_t(std::max(numOfDays, 0)), DayGiftData{});
}

void DailyGiftsManager::Load() {
  DailyGiftsData saved;
  // A failed load is treated as a first start: with no record, UnlockGift creates one dated today,
  // fills the week and unlocks day 1.
  if (!SaveUtility::LoadFromBinaryFormatter(fileName, saved)) {
    dailyGiftData.reset();
    UnlockGift(0);  // first start
    return;
  }
  dailyGiftData = std::move(saved);
  // A file may hold more days than this week has; the extra ones are not shown.
  if (dailyGiftData->dayGiftData.size() > std::size_t(std::max(numOfDays, 0)))
    dailyGiftData->dayGiftData.resize(std::size_t(std::max(numOfDays, 0)));
  const auto& days = dailyGiftData->dayGiftData;
  for (std::size_t i = 0; i < days.size(); ++i) {
    const std::int32_t day = std::int32_t(i) + 1;
    // Collected is tested first, since a collected day can still carry isUnlocked and must not be
    // announced as open.
    if (days[i].isCollected) {
      raise(OnGiftCollected, Objs{engine::Value(this), day});
    } else if (days[i].isUnlocked) {
      UnlockGift(int(i));
    }
  }
  UnlockByElapsedDays();
}

void DailyGiftsManager::UnlockGift(int index) {
  if (!dailyGiftData) {
    dailyGiftData.emplace();
    dailyGiftData->lastGiftOpenOn = today();
  }
  if (dailyGiftData->dayGiftData.empty()) newWeek();
  if (index < 0 || std::size_t(index) >= dailyGiftData->dayGiftData.size()) return;
  dailyGiftData->dayGiftData[std::size_t(index)].isUnlocked = true;
  raise(OnUnlockGift, Objs{engine::Value(this), std::int32_t(index + 1)});
}

void DailyGiftsManager::UnlockByElapsedDays() {
  // Both sides are midnights, so the division gives whole days. With the last collection on Monday
  // and today Thursday, n is 3; if only day 1 is unlocked, days 2, 3 and 4 open now.
  std::int64_t n = (today().ticks - dailyGiftData->lastGiftOpenOn.date().ticks) / kTicksPerDay;
  if (n <= 0) return;  // the same day, or a clock set back
  // After a reset the list is empty and is refilled only when at least one day has passed, so a
  // new week does not open on the day of the last collection.
  if (dailyGiftData->dayGiftData.empty()) newWeek();
  auto& days = dailyGiftData->dayGiftData;
  for (std::size_t i = 0; i < days.size() && n > 0; ++i) {
    if (days[i].isUnlocked) continue;
    days[i].isUnlocked = true;
    raise(OnUnlockGift, Objs{engine::Value(this), std::int32_t(i + 1)});
    --n;
  }
}

void DailyGiftsManager::SaveCollectedGift(const Objs& args) {
  auto* gift = args.object<DailyGift>(0);
  if (!gift) {
    spdlog::warn("DailyGiftsManager '{}': SaveCollectedGift needs [gift, ...]; ignored",
                 sceneObject().name());
    return;
  }
  SaveCollectedGift(gift->dayId);
}

void DailyGiftsManager::SaveCollectedGift(std::int32_t dayId) {
  if (!dailyGiftData) return;
  auto& days = dailyGiftData->dayGiftData;
  // Days count from 1 here. After a reset the list is empty, so every dayId is refused.
  if (dayId < 1 || std::size_t(dayId) > days.size()) {
    spdlog::warn("DailyGiftsManager '{}': no day {} this week; ignored", sceneObject().name(),
                 dayId);
    return;
  }
  // Moving the date to today restarts the count that UnlockByElapsedDays makes at the next load.
  dailyGiftData->lastGiftOpenOn = today();
  dailyGiftData->lastGiftCollected = dayId;
  days[std::size_t(dayId - 1)].isCollected = true;
}

void DailyGiftsManager::SaveRewardFile(const Objs&) {
  if (dailyGiftData && !SaveUtility::SaveAsBinaryFormatter(*dailyGiftData, fileName))
    spdlog::warn("DailyGiftsManager: could not save '{}'", fileName);
}

void DailyGiftsManager::CheckReset(const Objs&) {
  if (!dailyGiftData || numOfDays < 1) return;
  auto& days = dailyGiftData->dayGiftData;
  // Only the last day's flag decides. The size test comes first, as it keeps the index in range
  // when the list is empty or short.
  if (days.size() < std::size_t(numOfDays) || !days[std::size_t(numOfDays - 1)].isCollected) return;
  days.clear();
  raise(OnResetGifts, Objs{engine::Value(this)});
}

void DailyGiftsManager::CollectAllUnlockedGifts() {
  // The day's state is not looked at, so locked and collected days are asked too and the listener
  // has to tell them apart.
  for (std::int32_t day = 1; day <= numOfDays; ++day)
    raise(OnCollectGift, Objs{engine::Value(this), day, engine::Value()});
}

void DailyGiftsManager::ClaimXTimes(const Objs&) {
  for (std::int32_t day = 1; day <= numOfDays; ++day)
    raise(OnCollectGiftXTimes, Objs{engine::Value(this), day, xTimesGifts});
}

int DailyGiftsManager::collectableCount() const {
  if (!dailyGiftData) return 0;
  int n = 0;
  // Each true adds 1: with days 1 to 3 unlocked and only day 1 collected, the result is 2.
  for (const DayGiftData& d : dailyGiftData->dayGiftData)
    n += d.isUnlocked && !d.isCollected;
  return n;
}

void DailyGiftsManager::reflect(engine::TypeRegistry& r) {
  using Self = DailyGiftsManager;
  using ByArgs = void (Self::*)(const Objs&);
  // SaveCollectedGift is overloaded, so a cast picks the Objs form. Handler names must match the
  // strings used in onCreate.
  r.type<Self, engine::Component>("DailyGiftsManager")
      .field<&Self::fileName>("fileName")
      .field<&Self::numOfDays>("numOfDays")
      .field<&Self::xTimesGifts>("xTimesGifts")
      .field<&Self::OnUnlockGift>("OnUnlockGift")
      .field<&Self::OnCollectGift>("OnCollectGift")
      .field<&Self::OnGiftCollected>("OnGiftCollected")
      .field<&Self::OnResetGifts>("OnResetGifts")
      .field<&Self::OnCollectGiftXTimes>("OnCollectGiftXTimes")
      .field<&Self::DoSaveCollectedGift>("DoSaveCollectedGift")
      .field<&Self::DoSaveRewardFile>("DoSaveRewardFile")
      .field<&Self::DoCheckReset>("DoCheckReset")
      .field<&Self::DoClaimXTimes>("DoClaimXTimes")
      .handler<static_cast<ByArgs>(&Self::SaveCollectedGift)>("SaveCollectedGift")
      .handler<&Self::SaveRewardFile>("SaveRewardFile")
      .handler<&Self::CheckReset>("CheckReset")
      .handler<&Self::ClaimXTimes>("ClaimXTimes")
      .operation<&Self::NoThanksClicked>("NoThanksClicked")
      .operation<&Self::CollectAllUnlockedGifts>("CollectAllUnlockedGifts");
}
