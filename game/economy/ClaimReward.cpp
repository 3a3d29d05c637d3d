/*
 * Runs the wait for a rewarded video, keeping the component disabled except while it waits.
 * StartCountdown arms the timer and enables updates, onUpdate publishes the seconds and calls
 * Retry when they run out, and LoadedAd ends the wait. adLoaded decides both whether a countdown
 * may start and what a click does, while showTextOnce separates the first wait, which publishes
 * its seconds, from the silent retries.
 */
#include "game/economy/ClaimReward.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"

namespace {
template <class T>
void show(const engine::Ref<T>& part, bool shown) {
  if (T* p = part.get()) p->setEnabled(shown);
}
}  // namespace

void ClaimReward::onCreate() {
  DoStartCountdown.Register(this, "StartCountdown");
  DoAdLoaded.Register(this, "LoadedAd");
  DoAdLoadingFailed.Register(this, "AdLoadingFailed");
  // Only updates stop here; the links above last until onDestroy, so StartCountdown can still
  // arrive.
  setEnabled(false);
}

void ClaimReward::onDestroy() {
  DoStartCountdown.Unregister();
  DoAdLoaded.Unregister();
  DoAdLoadingFailed.Unregister();
}

void ClaimReward::raise(const engine::Ref<Tamsel::Events::EventObject>& event) {
  if (event) event->Invoke(Objs{engine::Value(this)});
}

void ClaimReward::toast() {
  if (DoShowToast) DoShowToast->Invoke(Objs{engine::Value(this), noInternetMsg});
}

void ClaimReward::StartCountdown(const Objs&) {
  // With a video ready there is nothing to wait for. AdLoadingFailed has to clear adLoaded before
  // calling this, or it would return here.
  if (adLoaded) return;
  // Replaces a running timer, so a repeated start begins again from the full time.
  timer.emplace(startCountdownAt);
  timer->Start();
  if (engine::Animator* anim = loadingAnim.get()) anim->SetBool("isPlaying", true);
  setEnabled(true);
}

void ClaimReward::onUpdate() {
  if (!timer) return;
  timer->Update(engine::time().deltaTime);
  const std::int32_t s = timer->second();
  // Published before the check for zero, so listeners also receive the final value of the first
  // wait.
  if (showText && showTextOnce && OnTimeUpdate) OnTimeUpdate->Invoke(Objs{engine::Value(this), s});
  if (s <= 0) {
    // Later waits publish no seconds until AdLoadingFailed sets the flag again.
    showTextOnce = false;
    Retry();
  }
  // Tested afresh because Retry raises DoLoadAd: if that leads to AdLoadingFailed before it
  // returns, the flag is true again and the countdown label stays visible.
  if (!showTextOnce) {
    show(disconnectedIcon, true);
    show(countdownUI, false);
  }
}

void ClaimReward::Retry() {
  toast();
  // Re-armed before the request goes out, so an answer that arrives during the raise finds a fresh
  // timer.
  timer.emplace(startCountdownAt);
  timer->Start();
  raise(DoLoadAd);
}

void ClaimReward::LoadedAd(const Objs&) {
  if (engine::Animator* anim = loadingAnim.get()) anim->SetBool("isPlaying", false);
  adLoaded = true;
  show(videoIcon, true);
  show(disconnectedIcon, false);
  show(countdownUI, false);
  setEnabled(false);
}

void ClaimReward::AdLoadingFailed(const Objs&) {
  showTextOnce = true;
  adLoaded = false;
  StartCountdown(Objs{});
  show(videoIcon, false);
  show(disconnectedIcon, false);
  show(countdownUI, true);
}

void ClaimReward::ClaimBtnClicked() {
  if (adLoaded) {
    raise(DoShowAd);
  } else {
    toast();
  }
}

void ClaimReward::reflect(engine::TypeRegistry& r) {
  using Self = ClaimReward;
  r.type<Self, engine::Component>("ClaimReward")
      .field<&Self::noInternetMsg>("noInternetMsg")
      .field<&Self::startCountdownAt>("startCountdownAt")
      .field<&Self::showText>("showText")
      .field<&Self::loadingAnim>("loadingAnim")
      .field<&Self::videoIcon>("videoIcon")
      .field<&Self::countdownUI>("countdownUI")
      .field<&Self::disconnectedIcon>("disconnectedIcon")
      .field<&Self::OnTimeUpdate>("OnTimeUpdate")
      .field<&Self::DoShowAd>("DoShowAd")
      .field<&Self::DoLoadAd>("DoLoadAd")
      .field<&Self::DoShowToast>("DoShowToast")
      .field<&Self::DoStartCountdown>("DoStartCountdown")
      .field<&Self::DoAdLoaded>("DoAdLoaded")
      .field<&Self::DoAdLoadingFailed>("DoAdLoadingFailed")
      .field<&Self::showTextOnce>("showTextOnce")
      .field<&Self::adLoaded>("adLoaded")
      .handler<&Self::StartCountdown>("StartCountdown")
      .handler<&Self::LoadedAd>("LoadedAd")
      .handler<&Self::AdLoadingFailed>("AdLoadingFailed")
      .operation<&Self::ClaimBtnClicked>("ClaimBtnClicked");
}
