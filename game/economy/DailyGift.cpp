/*
 * Tracks the state of one day's gift and pays its reward. Unlock, show and collect events carry a
 * day in args[1] and are ignored unless it equals dayId, so several gifts can listen to the same
 * event; Reset applies whatever the day. A collect event and a click both end in
 * CollectGift(xTimes), which checks the state, scales the reward and raises OnGiftCollected.
 */
#include "game/economy/DailyGift.h"

#include "engine/core/TypeBuilder.h"

void DailyGift::onCreate() {
  DoUnlockGift.Register(this, "UnlockGift");
  DoCollectGift.Register(this, "CollectGift");
  DoShowCollected.Register(this, "ShowCollected");
  DoReset.Register(this, "Reset");
}

void DailyGift::onDestroy() {
  DoUnlockGift.Unregister();
  DoCollectGift.Unregister();
  DoShowCollected.Unregister();
  DoReset.Unregister();
}

void DailyGift::fire(const std::string& trigger) {
  if (engine::Animator* anim = dayRewardAnim.get()) anim->SetTrigger(trigger);
}

void DailyGift::UnlockGift(const Objs& args) {
  // A day that is missing or not an int yields an empty optional, which never equals dayId, so the
  // event is ignored.
  if (args.get<std::int32_t>(1) != dayId) return;
  isUnlock = true;
  fire(animIsUnlocked);
}

void DailyGift::ShowCollected(const Objs& args) {
  if (args.get<std::int32_t>(1) != dayId) return;
  // Marks the gift without raising a reward or requiring an unlock; a later collection then stops
  // at the guard in CollectGift.
  isCollected = true;
  fire(animIsCollected);
}

void DailyGift::CollectGift(const Objs& args) {
  const std::int32_t times = args.get<std::int32_t>(2).value_or(1);
  if (args.get<std::int32_t>(1) == dayId) CollectGift(times);
}

void DailyGift::Reset(const Objs&) {
  // Locks the gift again, so it needs another UnlockGift before it can be collected.
  isUnlock = isCollected = false;
  fire(animIsReset);
}

void DailyGift::CollectGift(std::int32_t xTimes) {
  if (!isUnlock || isCollected) return;
  // Set before the event is raised, so a listener that asks for the same gift again is turned away
  // by the guard above.
  isCollected = true;
  fire(animIsCollected);
  // Scaled before the raise because listeners receive this very record: an amount of 10 with
  // xTimes 3 arrives as 30.
  rewardID.amount *= static_cast<float>(xTimes);
  if (OnGiftCollected) {
    // The record itself: it lives in this gift, so the reference does not own it.
    auto record = std::shared_ptr<RewardID>(std::shared_ptr<void>(), &rewardID);
    // The record sits at args[1], where Currency looks for a RewardID, so a wallet's DoIncrement
    // can take this event. Listeners must not keep the reference beyond the gift's life.
    OnGiftCollected->Invoke(Objs{engine::Value(this), engine::SharedRef::of(record)});
  }
}

void DailyGift::reflect(engine::TypeRegistry& r) {
  using Self = DailyGift;
  using ByArgs = void (Self::*)(const Objs&);
  // The cast selects the CollectGift overload that takes event arguments; a click reaches the int
  // overload through GiftClicked.
  r.type<Self, engine::Component>("DailyGift")
      .field<&Self::dayId>("dayId")
      .field<&Self::rewardID>("rewardID")
      .field<&Self::gift>("gift")
      .field<&Self::giftBtn>("giftBtn")
      .field<&Self::dayRewardAnim>("dayRewardAnim")
      .field<&Self::OnGiftCollected>("OnGiftCollected")
      .field<&Self::DoUnlockGift>("DoUnlockGift")
      .field<&Self::DoCollectGift>("DoCollectGift")
      .field<&Self::DoShowCollected>("DoShowCollected")
      .field<&Self::DoReset>("DoReset")
      .field<&Self::animIsUnlocked>("animIsUnlocked")
      .field<&Self::animIsCollected>("animIsCollected")
      .field<&Self::animIsReset>("animIsReset")
      .field<&Self::isUnlock>("isUnlock")
      .field<&Self::isCollected>("isCollected")
      .handler<&Self::UnlockGift>("UnlockGift")
      .handler<&Self::ShowCollected>("ShowCollected")
      .handler<static_cast<ByArgs>(&Self::CollectGift)>("CollectGift")
      .handler<&Self::Reset>("Reset")
      .operation<&Self::GiftClicked>("GiftClicked");
}
