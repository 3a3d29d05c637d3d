/*
 * Gathers the type registration of the game's service components and their data in one function,
 * which calls each class's static reflect on the same registry.
 */
#include "game/services/ServicesTypes.h"

#include "game/services/AdsData.h"
#include "game/services/AnalyticalData.h"
#include "game/services/BaseAds.h"
#include "game/services/EventAnalyticsController.h"
#include "game/services/GamerIDData.h"
#include "game/services/InterstitialPacer.h"
#include "game/services/LoadProfileInfo.h"
#include "game/services/ProfileDisplays.h"
#include "game/services/ProfilePhotoPicker.h"
#include "game/services/RandomGamerIDController.h"
#include "game/services/RateMyApp.h"
#include "game/services/RatePrompt.h"
#include "game/services/ServiceStartup.h"
#include "game/services/SessionManager.h"
#include "game/services/SessionsData.h"
#include "game/services/SocialAnalytics.h"
#include "game/services/StarHolder.h"
#include "game/services/UserSegmentation.h"

// A new reflected class in this folder needs its own call here, as nothing in this function finds
// classes by itself.
void registerServicesTypes(engine::TypeRegistry& r) {
  // The session records go from the inside out: SessionData holds a UserSegementData, and
  // SessionsData holds a list of SessionData. These calls also register them with NrbfRecords.
  UserSegementData::reflect(r);
  SessionData::reflect(r);
  SessionsData::reflect(r);
  LogParameter::reflect(r);
  EventAnalyticsLogData::reflect(r);
  AnalyticalData::reflect(r);
  EventAnalyticsData::reflect(r);
  EventAnalyticsEvent::reflect(r);
  EventAnalyticsController::reflect(r);
  SocialEventBridge::reflect(r);
  SocialAnalyticsController::reflect(r);
  SocialSdkInit::reflect(r);
  ProgressAnalyticsInit::reflect(r);
  CrashReportInit::reflect(r);
  SessionManager::reflect(r);
  UserSegmentation::reflect(r);
  BaseStar::reflect(r);
  Star::reflect(r);
  StarHolder::reflect(r);
  RateMyApp::reflect(r);
  RatePrompt::reflect(r);
  GamerIDData::reflect(r);
  LoadProfileInfo::reflect(r);
  RandomGamerIDController::reflect(r);
  // Registered ahead of the four controls below, which name ProfileControl as their base type.
  ProfileControl::reflect(r);
  ReadProfileGameID::reflect(r);
  DisplayProfileGameID::reflect(r);
  DisplayProfileInputGameID::reflect(r);
  DisplayProfilePhoto::reflect(r);
  ProfilePhotoPicker::reflect(r);
  AdsData::reflect(r);
  AdSettings::reflect(r);
  BaseAds::reflect(r);
  ServiceAd::reflect(r);
  RewardedVideoAd::reflect(r);
  InterstitialAd::reflect(r);
  AdsInit::reflect(r);
  InterstitialPacer::reflect(r);
}
