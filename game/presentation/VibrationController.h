// Buzzes the device briefly on a release and by a pattern on a crossing, except from a round's
// end until half a second into the next.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/RegisterEvent.h"

class VibrationController : public engine::Component {
 public:
  static constexpr int kReleaseMilliseconds = 10;
  static constexpr int kCrossingMilliseconds = 200;
  static constexpr float kSettleSeconds = 0.5f;

  Tamsel::Events::RegisterEvent OnSlingRelease;
  Tamsel::Events::RegisterEvent OnBorderCross;
  Tamsel::Events::RegisterEvent OnRoundStart;
  Tamsel::Events::RegisterEvent OnRoundComplete;
  bool doVibrate = false;

  void SlingRelease(const Objs& objs);
  void BorderCross(const Objs& objs);
  void RoundStart(const Objs& objs);
  void RoundComplete(const Objs& objs);

  void onCreate() override;
  void onDestroy() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  engine::Routine settle();
};
