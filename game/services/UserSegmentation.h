// Sorts the player into an advertising segment by how often the rewarded videos shown to them
// ended in a reward, publishes the segment id and keeps it in the current session, so the next
// launch starts from it.
#pragma once

#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "game/services/SessionManager.h"

#include <string>
#include <vector>

class UserSegmentation : public engine::Component {
 public:
  engine::Ref<Tamsel::Events::EventObject> OnUserIdChanged;  // (this, id)
  Tamsel::Events::RegisterEvent DoRewardAdShown, DoRewardAdRewarded, DoReset, OnUserPaid;
  std::int32_t resetThreshold = 0;
  // By position: default, paid, ad whale, ad dolphin, ad minnow.
  std::vector<std::string> userIds = {"DefaultUser", "PaidUser", "AdWhaleUser", "AdDolphinUser",
                                      "AdMinnowUser"};
  engine::Ref<SessionManager> sessionManager;
  std::int32_t rewardAdShown = 0, rewardAdRewarded = 0;
  std::string userId;
  const std::string& currentUserId() const { return userId; }  // for analytics

  // Handlers, registered for the component's whole life (also while it is disabled).
  void RewardAdShown(const Objs& objs);
  void RewardAdRewarded(const Objs& objs);
  void Reset(const Objs& objs);
  void UserPaid(const Objs& objs);

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  // The id at `position` of userIds; the current id, logged, when the list is too short.
  const std::string& idAt(std::size_t position) const;
  void recompute();
  void publish();
};
