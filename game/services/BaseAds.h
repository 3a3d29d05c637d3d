// One placement of the ad service as a component: other components ask it through named events
// to load, show or dispose of an ad, and hear the outcome through the event assets it raises.
#pragma once

#include "engine/core/Component.h"
#include "engine/services/AdService.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "game/core/ValueObjects.h"
#include "game/services/AdsData.h"

class BaseAds : public engine::Component {
 public:
  engine::Ref<AdsData> data;
  bool loadAdOnEnable = true;
  bool showAdOnEnable = true;
  Tamsel::Events::RegisterEvent DoLoadAd, DoShowAd, DoDisposeAd;
  Tamsel::Events::EventAction OnShow, OnClose;  // for code subscribers; the ad kinds raise assets
  bool isLoaded = false;
  bool didClose = false;  // the last ad ran to its end (from its finish until a ready or error)

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  virtual void LoadAd() = 0;
  virtual void ShowAd() = 0;
  virtual void DisposeAd() = 0;
  void LoadAd(const Objs&) { LoadAd(); }
  void ShowAd(const Objs&) { ShowAd(); }
  void DisposeAd(const Objs&) { DisposeAd(); }

  static void reflect(engine::TypeRegistry& r);
};

// What the rewarded video and the interstitial share: they listen to the service and report
// through event assets, each raised with [this ad].
class ServiceAd : public BaseAds, public engine::services::AdListener {
 public:
  engine::Ref<AdSettings> adSettings;  // not read here
  bool showAdOnLoad = true;
  bool reloadAdOnFail = true;
  engine::Ref<Tamsel::Events::EventObject> OnLoadAd, OnLoadedAd, OnFailedAd, OnShowAd, OnCloseAd;
  engine::Ref<Tamsel::StringObject> failedMessageError;  // the service's last error, if set

  const std::string& placementId() const;

  void onStart() override;
  void onDestroy() override;

  // Only when loaded: shows, then reads as not loaded.
  void ShowAd() override;
  void DisposeAd() override {}

  void OnAdsReady(const std::string& placementId) override;
  void OnAdsDidError(const std::string& message) override;
  void OnAdsDidStart(const std::string& placementId) override;
  void OnAdsDidFinish(const std::string& placementId, engine::services::ShowResult result) override;

  static void reflect(engine::TypeRegistry& r);

 protected:
  // The rewarded video hears only its own placement; the interstitial hears them all.
  virtual bool hearsAllPlacements() const = 0;
  virtual void started() {}
  bool serviceReady() const;
  void raise(const engine::Ref<Tamsel::Events::EventObject>& event);
};

class RewardedVideoAd : public ServiceAd {
 public:
  engine::Ref<Tamsel::IntObject> showCount;  // rewarded videos started in this run

  // Asks whether the service is ready: loaded and OnLoadedAd, else OnLoadAd.
  void LoadAd() override;
  void onApplicationQuit() override;

  static void reflect(engine::TypeRegistry& r);

 protected:
  bool hearsAllPlacements() const override { return false; }
  void started() override;
};

class InterstitialAd : public ServiceAd {
 public:
  // Asks whether the service is ready and raises OnLoadAd either way.
  void LoadAd() override;

  static void reflect(engine::TypeRegistry& r);

 protected:
  bool hearsAllPlacements() const override { return true; }
};

// Initialises the ad service when it starts.
class AdsInit : public engine::Component {
 public:
  engine::Ref<AdSettings> adSettings;

  void onStart() override;
  static void reflect(engine::TypeRegistry& r);
};
