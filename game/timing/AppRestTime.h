// How long the application was away: from the end of the last run (saved on "AppEnded") to the
// creation of this component, published as seconds a while after "CalculateRestTime".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"

#include <string>

namespace Tamsel::Collections {

class AppRestTime : public engine::Component {
 public:
  std::int32_t calculateTime = 1;  // seconds of scaled time before publishing
  std::string saveFile = "lastSession";
  engine::Ref<Events::EventObject> OnCalculated;  // [rest time in seconds, as a double]
  Events::RegisterEvent DoCalculateRestTime;
  Events::RegisterEvent OnAppEnded;

  double restTime() const { return restTime_; }
  bool didLoad() const { return didLoad_; }

  void CalculateRestTime(const Objs&);
  void AppEnded(const Objs&);
  // Publishes the rest time now: 0 when no end time was saved; negative for a clock set back.
  void CalculateRestTime();

  void onCreate() override;
  void onDisable() override;
  void onDestroy() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  engine::Routine PublishLater();

  double restTime_ = 0;
  engine::DateTime savedDateTime_;
  engine::TimeSpan restTimeSpan_;
  bool didLoad_ = false;
  engine::RoutineId waiting_ = 0;
};

}  // namespace Tamsel::Collections
