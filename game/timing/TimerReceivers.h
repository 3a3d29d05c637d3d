// Show a TimerController's progress: as an image's fill amount and as minutes:seconds text.
//
// The engine has no interface controls yet, so the receivers hold their control as a component
// and write its "fillAmount" (float) or "text" (text) field through the registry; a control
// without that field is left alone. The value shown is also kept here (`fill`, `text`).
#pragma once

#include "engine/core/Component.h"
#include "game/timing/TimerController.h"

#include <string>

namespace Tamsel::Collections {

class TimerFillReceiver : public engine::Component {
 public:
  engine::Ref<TimerController> timer;
  engine::Ref<engine::Component> image;  // a UI image with a fill amount
  float fill = 0;                        // the last fill written

  // fill = currTimerCount / timerCount, kept within [0, 1]; 0 for a zero duration.
  void onUpdate() override;

  static void reflect(engine::TypeRegistry& r);
};

class TimerTextReceiver : public engine::Component {
 public:
  engine::Ref<TimerController> timer;
  engine::Ref<engine::Component> textMesh;  // a UI text
  std::string text;                         // the last text written

  void onUpdate() override;

  // Whole seconds as minutes:seconds, the seconds in two digits: 125 is "2:05", 600 "10:00".
  // A negative count (a repeating timer past its end) shows as "0:00".
  static std::string Format(std::int32_t seconds);

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::Collections
