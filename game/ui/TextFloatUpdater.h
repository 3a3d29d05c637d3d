// Labels that show a float received through "UpdateText" with `decimalPoint` places: plain,
// abbreviated (K/M/B), or counting to the new value. They join their records when created and
// stay joined until destroyed.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Label.h"
#include "game/core/RegisterEvent.h"
#include "game/core/ValueObjects.h"

#include <string>

namespace Tamsel::UI {

class TextFloatUpdater : public engine::Component {
 public:
  engine::Ref<engine::ui::Label> textBox;
  std::string prefix, suffix;
  float decimalPoint = 0;  // a whole number of places
  Events::RegisterEvent DoUpdateText, DoReset;
  std::string resetText = "0";

  // objs[1] as a float, failing that the value of a FloatObject at objs[0]; anything else
  // leaves the text as it is.
  virtual void UpdateText(const Objs& objs);
  virtual void UpdateText(float value);
  // resetText alone; only with a label set.
  virtual void Reset();
  void Reset(const Objs&) { Reset(); }

  void onCreate() override;
  void onDestroy() override;

  static void reflect(engine::TypeRegistry& r);

 protected:
  int places() const { return static_cast<int>(decimalPoint); }
  void show(const std::string& number);
  // The base format, whatever a subclass shows for an update.
  void showPlain(float value);
};

class TextFloatTrancateUpdater : public TextFloatUpdater {
 public:
  using TextFloatUpdater::UpdateText;
  void UpdateText(float value) override;

  static void reflect(engine::TypeRegistry& r);
};

// Counts from the value last shown at rest to a new one; the component is enabled exactly while
// a count runs.
class AnimTextFloatUpdater : public TextFloatUpdater {
 public:
  float lerpSpeed = 1;
  float currentValue = 0, t = 0, previousValue = 0;

  using TextFloatUpdater::UpdateText;
  void UpdateText(float value) override;
  void Reset() override;
  void onCreate() override;
  void onUpdate() override { LerpText(); }
  void LerpText();
  // Ends a count under way on the value it counts towards (a tap on the result skips it).
  void SkipCount(const Objs&);

  static void reflect(engine::TypeRegistry& r);

 protected:
  // How the count and a value at rest are shown.
  virtual void display(float value) { showPlain(value); }
};

// The counting float label whose every display is abbreviated; it starts from `floatObject`.
class TextAnimFloatTrancateUpdater : public AnimTextFloatUpdater {
 public:
  engine::Ref<FloatObject> floatObject;

  void TrancateText(float value);
  void onCreate() override;

  static void reflect(engine::TypeRegistry& r);

 protected:
  void display(float value) override { TrancateText(value); }
};

}  // namespace Tamsel::UI
