#include "game/services/ServicesTypes.h"

#include "game/services/AdsData.h"
#include "game/services/BaseAds.h"
#include "game/services/InterstitialPacer.h"
#include "game/services/SessionsData.h"

void registerServicesTypes(engine::TypeRegistry& r) {
  UserSegementData::reflect(r);
  SessionData::reflect(r);
  SessionsData::reflect(r);
  AdsData::reflect(r);
  AdSettings::reflect(r);
  BaseAds::reflect(r);
  ServiceAd::reflect(r);
  RewardedVideoAd::reflect(r);
  InterstitialAd::reflect(r);
  AdsInit::reflect(r);
  InterstitialPacer::reflect(r);
}
