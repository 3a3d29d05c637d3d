// Labels that show an integer received through "UpdateText": plain, abbreviated (K/M/B), or
// counting up or down to the new value. They join their record when created and stay joined
// until destroyed, so they keep updating while hidden.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Label.h"
#include "game/core/RegisterEvent.h"

#include <string>

namespace Tamsel::UI {

class TextIntUpdater : public engine::Component {
 public:
  engine::Ref<engine::ui::Label> textBox;
  std::string prefix, suffix;
  Events::RegisterEvent DoUpdateText;
  Events::RegisterEvent DoReset;  // not joined by the integer labels
  std::string resetText = "0";

  // Write-only: shows the value truncated toward zero.
  void updateText(float value) { UpdateText(static_cast<std::int32_t>(value)); }

  // objs[1] as an integer, failing that the value of an IntObject at objs[0]; anything else
  // leaves the text as it is.
  virtual void UpdateText(const Objs& objs);
  virtual void UpdateText(std::int32_t value);
  // prefix, resetText, suffix; only with a label set.
  virtual void Reset();

  void onCreate() override;
  void onDestroy() override;

  static void reflect(engine::TypeRegistry& r);

 protected:
  void show(const std::string& number);
};

// Thousands, millions and billions in integer division with two places: 1234 shows "1.00K".
class TextIntTrancateUpdater : public TextIntUpdater {
 public:
  using TextIntUpdater::UpdateText;
  void UpdateText(std::int32_t value) override;

  static void reflect(engine::TypeRegistry& r);
};

// Counts from the value last shown at rest to a new one at `lerpSpeed` of the way per second;
// a value one above the last is shown at once.
class AnimTextUpdater : public TextIntUpdater {
 public:
  float lerpSpeed = 1;
  std::int32_t currentValue = 0;
  bool lerpText = false;  // a count is running
  float t = 0;
  std::int32_t previousValue = 0;

  using TextIntUpdater::UpdateText;
  void UpdateText(std::int32_t value) override;
  void Reset() override;
  void onUpdate() override;

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::UI
