// The button that claims a reward by watching a rewarded video. It waits `startCountdownAt`
// seconds for a video, showing a loading animation and the seconds left; a wait that runs out
// counts as no connection: a toast, the disconnected icon, a reload request, and another wait.
//   idle -> waiting ("StartCountdown") -> retrying (wait ran out) -> ready ("LoadedAd")
// "AdLoadingFailed" from any state goes back to waiting with the countdown published again.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "game/timing/Timer.h"

#include <optional>
#include <string>

class ClaimReward : public engine::Component {
 public:
  std::string noInternetMsg = "Please connect to the Internet to claim the reward";
  float startCountdownAt = 5;
  bool showText = true;
  engine::Ref<engine::Animator> loadingAnim;  // boolean parameter "isPlaying"
  engine::Ref<engine::ui::Image> videoIcon;
  engine::Ref<engine::ui::Label> countdownUI;
  engine::Ref<engine::ui::Image> disconnectedIcon;
  engine::Ref<Tamsel::Events::EventObject> OnTimeUpdate;  // [claim, whole seconds left]
  engine::Ref<Tamsel::Events::EventObject> DoShowAd;      // [claim]
  engine::Ref<Tamsel::Events::EventObject> DoLoadAd;      // [claim]
  engine::Ref<Tamsel::Events::EventObject> DoShowToast;   // [claim, noInternetMsg]
  Tamsel::Events::RegisterEvent DoStartCountdown, DoAdLoaded, DoAdLoadingFailed;
  std::optional<Tamsel::Collections::Timer> timer;
  bool showTextOnce = true;
  bool adLoaded = false;

  void StartCountdown(const Objs&);
  void LoadedAd(const Objs&);
  void AdLoadingFailed(const Objs&);
  void ClaimBtnClicked();

  void onCreate() override;
  void onUpdate() override;
  void onDestroy() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  void Retry();
  void raise(const engine::Ref<Tamsel::Events::EventObject>& event);
  void toast();
};
