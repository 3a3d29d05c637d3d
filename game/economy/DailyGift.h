// One day of the week of gifts: locked, unlocked or collected, shown through its animator's
// triggers. A collection multiplies its own reward record and raises it for the wallet.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "game/economy/RewardID.h"

#include <memory>
#include <string>

class DailyGift : public engine::Component {
 public:
  std::int32_t dayId = 1;
  RewardID rewardID;
  std::int32_t gift = 0;                    // carried, not read
  engine::Ref<engine::ui::Button> giftBtn;  // carried, not read
  engine::Ref<engine::Animator> dayRewardAnim;
  engine::Ref<Tamsel::Events::EventObject> OnGiftCollected;  // [gift, rewardID]
  Tamsel::Events::RegisterEvent DoUnlockGift, DoCollectGift, DoShowCollected, DoReset;
  std::string animIsUnlocked = "isUnlocked";
  std::string animIsCollected = "isCollected";
  std::string animIsReset = "isReset";
  bool isUnlock = false;
  bool isCollected = false;

  void UnlockGift(const Objs& args);
  void ShowCollected(const Objs& args);
  // [sender, day, times?]: times is args[2] when it is an int, else 1.
  void CollectGift(const Objs& args);
  void Reset(const Objs&);

  void GiftClicked() { CollectGift(1); }
  // Only an unlocked, uncollected gift collects.
  void CollectGift(std::int32_t xTimes);

  void onCreate() override;
  void onDestroy() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  void fire(const std::string& trigger);
};
