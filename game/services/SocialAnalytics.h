// The social network's app events: the bridge mirrors every logged analytics event, the
// controller reports the app's launch.
#pragma once

#include "engine/core/Component.h"
#include "game/core/RegisterEvent.h"

class SocialEventBridge : public engine::Component {
 public:
  Tamsel::Events::RegisterEvent
      DoLogCustomEvent;  // in the scene: EventAnalyticsController's OnCustomLog

  // Handler "LogCustomEvent" with EventAnalyticsController::DoLogEvent's objs; dropped while the
  // social SDK is not initialised. A display name used twice in one event keeps its first value.
  void LogCustomEvent(const Objs& objs);

  void onEnable() override { DoLogCustomEvent.Register(this, "LogCustomEvent"); }
  void onDisable() override { DoLogCustomEvent.Unregister(); }

  static void reflect(engine::TypeRegistry& r);
};

class SocialAnalyticsController : public engine::Component {
 public:
  Tamsel::Events::RegisterEvent DoLogComplete;

  // Handler "LogCompleteEvent": the app event "CustomAppLaunched", whatever objs holds.
  void LogCompleteEvent(const Objs& objs);

  void onEnable() override { DoLogComplete.Register(this, "LogCompleteEvent"); }
  void onDisable() override { DoLogComplete.Unregister(); }

  static void reflect(engine::TypeRegistry& r);
};
