// Which days of the week of gifts are unlocked and collected. One gift unlocks per local calendar
// day that passes after the last collection; missed days unlock together on return (within the
// week). The manager talks to the gifts only through events and saves only on "SaveRewardFile".
#pragma once

#include "engine/core/Component.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "game/economy/DailyGiftsData.h"

#include <optional>
#include <string>

class DailyGiftsManager : public engine::Component {
 public:
  std::string fileName = "DailyGiftsData";
  std::int32_t numOfDays = 7;
  std::int32_t xTimesGifts = 2;
  engine::Ref<Tamsel::Events::EventObject> OnUnlockGift;         // [manager, day]
  engine::Ref<Tamsel::Events::EventObject> OnCollectGift;        // [manager, day, nothing]
  engine::Ref<Tamsel::Events::EventObject> OnGiftCollected;      // [manager, day]
  engine::Ref<Tamsel::Events::EventObject> OnResetGifts;         // [manager]
  engine::Ref<Tamsel::Events::EventObject> OnCollectGiftXTimes;  // [manager, day, xTimesGifts]
  Tamsel::Events::RegisterEvent DoSaveCollectedGift, DoSaveRewardFile, DoCheckReset, DoClaimXTimes;
  std::optional<DailyGiftsData> dailyGiftData;

  // [gift, ...]: records args[0]'s day as collected today.
  void SaveCollectedGift(const Objs& args);
  void SaveRewardFile(const Objs&);
  void CheckReset(const Objs&);
  void ClaimXTimes(const Objs&);

  void SaveCollectedGift(std::int32_t dayId);
  void NoThanksClicked() { CollectAllUnlockedGifts(); }
  void CollectAllUnlockedGifts();

  // Days that are unlocked and not yet collected (what a tap or "no thanks" would collect).
  int collectableCount() const;

  void onCreate() override;
  void onDestroy() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  void Load();
  void UnlockGift(int index);
  void UnlockByElapsedDays();
  void raise(const engine::Ref<Tamsel::Events::EventObject>& event, Objs objs);
  engine::DateTime today() const;
  void newWeek();
};
