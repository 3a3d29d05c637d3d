// A label counting down to local midnight as hours:minutes:seconds ("5:3:7"), started by
// "ActiveTimer" when shown.
#pragma once

#include "engine/core/DateTime.h"
#include "engine/ui/Label.h"
#include "game/core/RegisterEvent.h"
#include "game/timing/Timer.h"

#include <optional>

class CountDown : public engine::Component {
 public:
  engine::Ref<engine::ui::Label> countDownDisplay;
  Tamsel::Events::RegisterEvent DoActiveTimer, DoDeactiveTimer;
  std::optional<Tamsel::Collections::Timer> timer;
  const engine::TimeSpan hoursInADay = engine::TimeSpan::fromSeconds(24 * 3600);
  std::int32_t previousSec = 0;

  void ActiveTimer(const Objs&) { ActiveTimer(); }
  void DeactiveTimer(const Objs&) { DeactiveTimer(); }
  void ActiveTimer();
  void DeactiveTimer() { setEnabled(false); }
  // Hours below a day, minutes and seconds of `sec`, as plain numbers.
  void UpdateText(std::int32_t sec);

  void onCreate() override;
  void onUpdate() override;
  void onDestroy() override;

  static void reflect(engine::TypeRegistry& r);
};
