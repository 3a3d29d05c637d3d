/*
 * Polls a TimerController every frame and copies its progress into a control, as a fill ratio or
 * as text. Both receivers do nothing without a timer and still update their own value without a
 * control.
 */
#include "game/timing/TimerReceivers.h"

#include "engine/core/TypeBuilder.h"

#include <algorithm>
#include <cmath>

namespace Tamsel::Collections {
namespace {

template <class T>
void writeField(engine::Component* control, const char* fieldName, const T& value) {
  if (!control) return;
  const engine::FieldInfo* f = control->type().field(fieldName);
  // The exact type match makes the cast valid; a field of another type, even double for float, is
  // skipped.
  if (f && f->type == typeid(T)) *static_cast<T*>(f->address(engine::targetOf(control))) = value;
}

}  // namespace

void TimerFillReceiver::onUpdate() {
  TimerController* t = timer.get();
  if (!t) return;
  const float total = t->timerCount.value();
  const float ratio = total != 0 ? t->currTimerCount.value() / total : 0.f;
  // Tested before clamping because clamp would pass NaN through. With 7.5 of 30 seconds left the
  // fill is 0.25.
  fill = std::isfinite(ratio) ? std::clamp(ratio, 0.f, 1.f) : 0.f;
  writeField(image.get(), "fillAmount", fill);
}

std::string TimerTextReceiver::Format(std::int32_t seconds) {
  const std::int32_t s = std::max(seconds, 0);
  const std::int32_t rest = s % 60;
  return std::to_string(s / 60) + ":" + (rest > 9 ? "" : "0") + std::to_string(rest);
}

void TimerTextReceiver::onUpdate() {
  TimerController* t = timer.get();
  if (!t) return;
  // For a whole duration the second drops only once it has fully elapsed, so 90 shows "1:30"
  // throughout its first second.
  text = Format(t->GetSeconds());
  writeField(textMesh.get(), "text", text);
}

void TimerFillReceiver::reflect(engine::TypeRegistry& r) {
  r.type<TimerFillReceiver, engine::Component>("Tamsel.Collections.TimerFillReceiver")
      .field<&TimerFillReceiver::timer>("timer")
      .field<&TimerFillReceiver::image>("image");
}

void TimerTextReceiver::reflect(engine::TypeRegistry& r) {
  r.type<TimerTextReceiver, engine::Component>("Tamsel.Collections.TimerTextReceiver")
      .field<&TimerTextReceiver::timer>("timer")
      .field<&TimerTextReceiver::textMesh>("textMesh");
}

}  // namespace Tamsel::Collections
