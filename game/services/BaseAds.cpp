/*
 * Runs one ad placement as a component: commands arrive through three named events or the enable
 * flags, and the ad service's callbacks go out as event assets raised with the ad itself. LoadAd
 * only asks the service whether it is ready and sets isLoaded; ShowAd acts only on that flag and
 * then clears it, so each show needs a new load or ready callback. The named events are heard
 * while the component is enabled, whereas the service is heard from onStart until onDestroy.
 * AdsInit separately hands the service its game id and test flag.
 */
#include "game/services/BaseAds.h"

#include "engine/core/TypeBuilder.h"

#include <spdlog/spdlog.h>

using engine::services::AdService;

namespace {
// placementId returns a reference, so the answer for an ad without data must be an object that
// outlives the call.
const std::string kNoPlacement;
}  // namespace

// --- BaseAds

void BaseAds::onEnable() {
  DoLoadAd.Register(this, "LoadAd");
  DoShowAd.Register(this, "ShowAd");
  DoDisposeAd.Register(this, "DisposeAd");
  // Loading comes first, because a ServiceAd's ShowAd does nothing until isLoaded is set.
  if (loadAdOnEnable) LoadAd();
  if (showAdOnEnable) ShowAd();
}

void BaseAds::onDisable() {
  DoLoadAd.Unregister();
  DoShowAd.Unregister();
  DoDisposeAd.Unregister();
}

void BaseAds::onDestroy() {
  DisposeAd();
}

void BaseAds::reflect(engine::TypeRegistry& r) {
  using Self = BaseAds;
  // The casts pick between two overloads: the Objs form becomes the handler, the form without
  // arguments the operation.
  r.type<Self, engine::Component>("BaseAds")
      .abstract()
      .field<&Self::data>("data")
      .field<&Self::loadAdOnEnable>("loadAdOnEnable")
      .field<&Self::showAdOnEnable>("showAdOnEnable")
      .field<&Self::DoLoadAd>("DoLoadAd")
      .field<&Self::DoShowAd>("DoShowAd")
      .field<&Self::DoDisposeAd>("DoDisposeAd")
      .field<&Self::isLoaded>("isLoaded")
      .field<&Self::didClose>("didClose")
      .event<&Self::OnShow>("OnShow")
      .event<&Self::OnClose>("OnClose")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::LoadAd)>("LoadAd")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::ShowAd)>("ShowAd")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::DisposeAd)>("DisposeAd")
      .operation<static_cast<void (Self::*)()>(&Self::LoadAd)>("LoadAd")
      .operation<static_cast<void (Self::*)()>(&Self::ShowAd)>("ShowAd")
      .operation<static_cast<void (Self::*)()>(&Self::DisposeAd)>("DisposeAd");
}

// --- ServiceAd

const std::string& ServiceAd::placementId() const {
  return data ? data->placementID() : kNoPlacement;
}

void ServiceAd::onStart() {
  if (AdService* service = engine::runtime().subsystem<AdService>()) service->addListener(this);
}

// Overrides the base's onDestroy, so it disposes of the ad itself, then leaves the service so that
// no callback goes to a destroyed listener.
void ServiceAd::onDestroy() {
  DisposeAd();
  if (AdService* service = engine::runtime().subsystem<AdService>()) service->removeListener(this);
}

bool ServiceAd::serviceReady() const {
  AdService* service = engine::runtime().subsystem<AdService>();
  return service && service->isReady();
}

void ServiceAd::raise(const engine::Ref<Tamsel::Events::EventObject>& event) {
  if (event) event->Invoke(Objs{engine::Value(static_cast<engine::Object*>(this))});
}

void ServiceAd::ShowAd() {
  if (!isLoaded) return;
  if (AdService* service = engine::runtime().subsystem<AdService>()) service->show(placementId());
  isLoaded = false;
}

// An interstitial takes any placement's ready as its own load, but shows by itself only for its
// own id. If "a" becomes ready and its placement is "b", it reads as loaded and raises OnLoadedAd
// without showing.
void ServiceAd::OnAdsReady(const std::string& id) {
  const bool own = id == placementId();
  if (!own && !hearsAllPlacements()) return;
  isLoaded = true;
  didClose = false;
  raise(OnLoadedAd);
  if (showAdOnLoad && own) ShowAd();
}

// An error carries no placement id, so an ad reacts to whatever error the service reports.
void ServiceAd::OnAdsDidError(const std::string& message) {
  isLoaded = false;
  didClose = false;
  // Stored before the event goes out, so that handlers of OnFailedAd can read the message.
  if (failedMessageError) failedMessageError->value = message;
  raise(OnFailedAd);
  if (reloadAdOnFail) {
    DisposeAd();
    LoadAd();
  }
}

void ServiceAd::OnAdsDidStart(const std::string& id) {
  if (id != placementId() && !hearsAllPlacements()) return;
  raise(OnShowAd);
  started();
}

// Whatever the show result, the state is settled before OnCloseAd goes out, so a handler that
// loads again there does not have its isLoaded overwritten.
void ServiceAd::OnAdsDidFinish(const std::string& id, engine::services::ShowResult) {
  if (id != placementId() && !hearsAllPlacements()) return;
  isLoaded = false;
  didClose = true;
  DisposeAd();
  raise(OnCloseAd);
}

void ServiceAd::reflect(engine::TypeRegistry& r) {
  using Self = ServiceAd;
  r.type<Self, BaseAds>("ServiceAd")
      .abstract()
      .field<&Self::adSettings>("adSettings")
      .field<&Self::showAdOnLoad>("showAdOnLoad")
      .field<&Self::reloadAdOnFail>("reloadAdOnFail")
      .field<&Self::OnLoadAd>("OnLoadAd")
      .field<&Self::OnLoadedAd>("OnLoadedAd")
      .field<&Self::OnFailedAd>("OnFailedAd")
      .field<&Self::OnShowAd>("OnShowAd")
      .field<&Self::OnCloseAd>("OnCloseAd")
      .field<&Self::failedMessageError>("failedMessageError");
}

// --- RewardedVideoAd

void RewardedVideoAd::LoadAd() {
  // Readiness is asked of the service as a whole, not of this placement.
  isLoaded = serviceReady();
  raise(isLoaded ? OnLoadedAd : OnLoadAd);
}

void RewardedVideoAd::started() {
  if (!showCount) {
    spdlog::warn("RewardedVideoAd '{}': no showCount asset; the start is not counted",
                 sceneObject().name());
    return;
  }
  showCount->value += 1;
}

void RewardedVideoAd::onApplicationQuit() {
  // The count sits in a shared object, so it is zeroed on quitting to cover one run only.
  if (showCount) showCount->value = 0;
}

void RewardedVideoAd::reflect(engine::TypeRegistry& r) {
  r.type<RewardedVideoAd, ServiceAd>("RewardedVideoAd")
      .field<&RewardedVideoAd::showCount>("showCount");
}

// --- InterstitialAd

void InterstitialAd::LoadAd() {
  isLoaded = serviceReady();
  raise(OnLoadAd);
}

void InterstitialAd::reflect(engine::TypeRegistry& r) {
  r.type<InterstitialAd, ServiceAd>("InterstitialAd");
}

// --- AdsInit

void AdsInit::onStart() {
  AdService* service = engine::runtime().subsystem<AdService>();
  // A run without an ad service is only noted, while missing settings get a warning.
  if (!service) {
    spdlog::info("AdsInit: no ad service in this run");
    return;
  }
  if (!adSettings) {
    spdlog::warn("AdsInit '{}': no adSettings; the ad service is not initialised",
                 sceneObject().name());
    return;
  }
  service->initialize(adSettings->gameID(), adSettings->enableTest);
}

void AdsInit::reflect(engine::TypeRegistry& r) {
  r.type<AdsInit, engine::Component>("AdsInit").field<&AdsInit::adSettings>("adSettings");
}
