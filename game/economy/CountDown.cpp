/*
 * Shows the time left until local midnight in a label. ActiveTimer reads the clock once, arms a
 * timer with the rest of the day and enables the component; onUpdate then advances that timer by
 * frame time and rewrites the text. The clock is not read again until the next ActiveTimer, which
 * is what brings the label back in step after a pause.
 */
#include "game/economy/CountDown.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"

#include <fmt/format.h>

void CountDown::onCreate() {
  DoActiveTimer.Register(this, "ActiveTimer");
  DoDeactiveTimer.Register(this, "DeactiveTimer");
  setEnabled(false);
}

void CountDown::onDestroy() {
  DoActiveTimer.Unregister();
  DoDeactiveTimer.Unregister();
}

void CountDown::ActiveTimer() {
  const engine::DateTime now = engine::DateTime::local(engine::runtime().clock().now());
  // Subtracting today's midnight leaves the time of day: at 18:56:53 the remainder is 24 h minus
  // that, or 18187 seconds.
  const engine::TimeSpan timeOfDay = now - now.date();
  timer.emplace(static_cast<float>((hoursInADay - timeOfDay).totalSeconds()));
  timer->Start();
  setEnabled(true);
}

void CountDown::onUpdate() {
  // The component may be enabled before ActiveTimer has created a timer.
  if (!timer) return;
  timer->Update(engine::time().deltaTime);
  const std::int32_t sec = timer->second();
  UpdateText(sec);
  previousSec = sec;
}

void CountDown::UpdateText(std::int32_t sec) {
  // 18187 gives 18187 / 3600 = 5, 303 % 60 = 3 and 18187 % 60 = 7. A full day of 86400 seconds
  // shows as 0:0:0 because of the % 24.
  if (engine::ui::Label* label = countDownDisplay.get())
    label->text = fmt::format("{}:{}:{}", sec / 3600 % 24, sec / 60 % 60, sec % 60);
}

void CountDown::reflect(engine::TypeRegistry& r) {
  using Self = CountDown;
  r.type<Self, engine::Component>("CountDown")
      .field<&Self::countDownDisplay>("countDownDisplay")
      .field<&Self::DoActiveTimer>("DoActiveTimer")
      .field<&Self::DoDeactiveTimer>("DoDeactiveTimer")
      .field<&Self::previousSec>("previousSec")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::ActiveTimer)>("ActiveTimer")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::DeactiveTimer)>("DeactiveTimer")
      .operation<static_cast<void (Self::*)()>(&Self::ActiveTimer)>("ActiveTimer")
      .operation<static_cast<void (Self::*)()>(&Self::DeactiveTimer)>("DeactiveTimer")
      .operation<&Self::UpdateText>("UpdateText");
}
