/*
 * Event handlers feed two counters, and their ratio picks a position in userIds. A reward only
 * raises its counter; the next shown video works out the percentage, publishes the id and writes
 * it to the current session. At start the id comes from the previous session.
 */
#include "game/services/UserSegmentation.h"

#include "engine/core/TypeBuilder.h"

#include <spdlog/spdlog.h>

void UserSegmentation::onCreate() {
  sessionManager = SessionManager::instance();
  DoRewardAdShown.Register(this, "RewardAdShown");
  DoRewardAdRewarded.Register(this, "RewardAdRewarded");
  DoReset.Register(this, "Reset");
  OnUserPaid.Register(this, "UserPaid");
}

void UserSegmentation::onDestroy() {
  DoRewardAdShown.Unregister();
  DoRewardAdRewarded.Unregister();
  DoReset.Unregister();
  OnUserPaid.Unregister();
}

void UserSegmentation::onStart() {
  const SessionData* previous = SessionManager::GetPreviousSessionData();
  // With no previous session, or one that stored no id, the player starts on the first entry.
  userId = previous && !previous->userSegementData.userId.empty()
               ? previous->userSegementData.userId
               : idAt(0);
  publish();
}

const std::string& UserSegmentation::idAt(std::size_t position) const {
  if (position < userIds.size()) return userIds[position];
  spdlog::error("UserSegmentation '{}': userIds has no entry {}; the id stays '{}'",
                sceneObject().name(), position, userId);
  // This is the member itself, so a caller that assigns the result to userId leaves it unchanged.
  return userId;
}

void UserSegmentation::publish() {
  if (OnUserIdChanged) OnUserIdChanged->Invoke(Objs{engine::Value(this), userId});
}

void UserSegmentation::RewardAdShown(const Objs&) {
  ++rewardAdShown;
  recompute();
}

void UserSegmentation::RewardAdRewarded(const Objs&) {
  ++rewardAdRewarded;
}

void UserSegmentation::Reset(const Objs&) {
  rewardAdShown = rewardAdRewarded = 0;
}

void UserSegmentation::UserPaid(const Objs&) {
  userId = idAt(1);
  setEnabled(false);
}

// RewardAdShown raises its counter before calling this, so the divisor is at least 1 even straight
// after a reset.
void UserSegmentation::recompute() {
  // 64 bits: the count of rewards times 100 may not fit in 32.
  const std::int64_t p = std::int64_t(rewardAdRewarded) * 100 / rewardAdShown;
  // The division drops the fraction: 2 rewards for 3 videos give 66 and position 3, 7 for 10 give
  // 70 and position 2. Above 100 there were more rewards than videos, and the default entry is
  // used.
  const std::size_t segment = p > 100 ? 0 : p >= 70 ? 2 : p >= 40 ? 3 : 4;
  userId = idAt(segment);
  publish();
  if (SessionData* current = SessionManager::GetCurrentSessionData())
    current->userSegementData.userId = userId;
  // Counting runs in rounds. The counters are cleared only after the id has been taken from them.
  if (rewardAdShown >= resetThreshold) rewardAdShown = rewardAdRewarded = 0;
}

void UserSegmentation::reflect(engine::TypeRegistry& r) {
  r.type<UserSegmentation, engine::Component>("UserSegmentation")
      .field<&UserSegmentation::OnUserIdChanged>("OnUserIdChanged")
      .field<&UserSegmentation::DoRewardAdShown>("DoRewardAdShown")
      .field<&UserSegmentation::DoRewardAdRewarded>("DoRewardAdRewarded")
      .field<&UserSegmentation::DoReset>("DoReset")
      .field<&UserSegmentation::OnUserPaid>("OnUserPaid")
      .field<&UserSegmentation::resetThreshold>("resetThreshold")
      .field<&UserSegmentation::userIds>("userIds")
      .property<&UserSegmentation::currentUserId>("userId")
      .handler<&UserSegmentation::RewardAdShown>("RewardAdShown")
      .handler<&UserSegmentation::RewardAdRewarded>("RewardAdRewarded")
      .handler<&UserSegmentation::Reset>("Reset")
      .handler<&UserSegmentation::UserPaid>("UserPaid");
}
