// The services' start-up components: the social network's SDK, progression analytics and crash
// reporting.
#pragma once

#include "engine/core/Component.h"
#include "game/core/EventObject.h"

class SocialSdkInit : public engine::Component {
 public:
  engine::Ref<Tamsel::Events::EventObject> OnSocialInit;
  static inline Tamsel::Events::EventAction onSocialInit;  // raised at init; shared by the class

  // Activates the app when the SDK is initialised, else initialises it.
  void Init();
  void OnSocialInitComplete();

  void onStart() override { Init(); }
  void onApplicationPause(bool paused) override;

  static void reflect(engine::TypeRegistry& r);
};

class ProgressAnalyticsInit : public engine::Component {
 public:
  void onStart() override;
  static void reflect(engine::TypeRegistry& r);
};

// Starts crash reporting into crashes/ of the data folder once its dependency check says
// "available" (else logs the status), and logs the reports earlier runs left. A run whose
// settings leave crash reporting off (tests) only logs the earlier reports.
class CrashReportInit : public engine::Component {
 public:
  void onStart() override;
  static void reflect(engine::TypeRegistry& r);
};
