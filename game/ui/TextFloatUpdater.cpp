/*
 * Shows float values in a label between a prefix and a suffix, either at once or by counting
 * towards them. Event calls unpack the number and go on to UpdateText(float), for which the
 * abbreviating and the animated class have their own versions. The animated one records a new
 * target and enables itself; LerpText then moves the shown number from previousValue to
 * currentValue and disables the component when it gets there.
 */
#include "game/ui/TextFloatUpdater.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "game/ui/NumberText.h"

#include <algorithm>

namespace Tamsel::UI {

void TextFloatUpdater::onCreate() {
  Reset();
  DoUpdateText.Register(this, "UpdateText");
  DoReset.Register(this, "Reset");
}

void TextFloatUpdater::onDestroy() {
  DoUpdateText.Unregister();
  DoReset.Unregister();
}

void TextFloatUpdater::show(const std::string& number) {
  if (engine::ui::Label* label = textBox.get()) label->text = prefix + number + suffix;
}

void TextFloatUpdater::showPlain(float value) {
  show(fixed(value, places()));
}

void TextFloatUpdater::UpdateText(const Objs& objs) {
  // A list without a usable float leaves the label as it was.
  if (auto v = floatArgument(objs)) UpdateText(*v);
}

void TextFloatUpdater::UpdateText(float value) {
  showPlain(value);
}

void TextFloatUpdater::Reset() {
  // The reset text is written bare, without prefix or suffix.
  if (engine::ui::Label* label = textBox.get()) label->text = resetText;
}

void TextFloatTrancateUpdater::UpdateText(float value) {
  show(abbreviate(value, places()));
}

void AnimTextFloatUpdater::onCreate() {
  // Starts disabled, as there is nothing to count until UpdateText brings a new value.
  setEnabled(false);
  TextFloatUpdater::onCreate();
}

void AnimTextFloatUpdater::UpdateText(float value) {
  currentValue = value;
  if (value != previousValue) {
    // A new target restarts the count from previousValue, the last settled number.
    t = 0;
    setEnabled(true);
  } else {
    // The value is written at once. If a count is still running, its next step finds x equal to
    // currentValue and ends it.
    display(value);
    previousValue = value;
  }
}

void AnimTextFloatUpdater::LerpText() {
  t += lerpSpeed * engine::time().deltaTime;
  // From 100 to 200, a t of 0.25 shows 125. With lerpSpeed 2, t reaches 1 after half a second; the
  // clamp keeps a long frame from overshooting.
  const float x = previousValue + (currentValue - previousValue) * std::clamp(t, 0.f, 1.f);
  if (x <= 0 || x == currentValue) {
    setEnabled(false);
    t = 0;
    // The target becomes the starting point of the next count.
    previousValue = currentValue;
  }
  display(x);
}

void AnimTextFloatUpdater::Reset() {
  if (!textBox) return;
  TextFloatUpdater::Reset();
  // Makes the next value count up from zero.
  previousValue = 0;
}

void TextAnimFloatTrancateUpdater::TrancateText(float value) {
  show(abbreviate(value, places()));
}

void TextAnimFloatTrancateUpdater::onCreate() {
  AnimTextFloatUpdater::onCreate();
  // Runs after the base onCreate, whose reset writes resetText; the asset's value replaces that
  // text and becomes the starting point, so the first update counts from it and not from zero.
  if (FloatObject* f = floatObject.get()) {
    TrancateText(f->value);
    previousValue = f->value;
  }
}

void TextFloatUpdater::reflect(engine::TypeRegistry& r) {
  using ByList = void (TextFloatUpdater::*)(const Objs&);
  using ByValue = void (TextFloatUpdater::*)(float);
  using ResetNow = void (TextFloatUpdater::*)();
  // The handlers take an argument list, while the operations take a plain value or nothing; the
  // casts choose between overloads of the same name.
  r.type<TextFloatUpdater, engine::Component>("Tamsel.UI.TextFloatUpdater")
      .field<&TextFloatUpdater::textBox>("textBox")
      .field<&TextFloatUpdater::prefix>("prefix")
      .field<&TextFloatUpdater::suffix>("suffix")
      .field<&TextFloatUpdater::decimalPoint>("decimalPoint")
      .field<&TextFloatUpdater::DoUpdateText>("DoUpdateText")
      .field<&TextFloatUpdater::DoReset>("DoReset")
      .field<&TextFloatUpdater::resetText>("resetText")
      .handler<static_cast<ByList>(&TextFloatUpdater::UpdateText)>("UpdateText")
      .handler<static_cast<ByList>(&TextFloatUpdater::Reset)>("Reset")
      .operation<static_cast<ByValue>(&TextFloatUpdater::UpdateText)>("UpdateText")
      .operation<static_cast<ResetNow>(&TextFloatUpdater::Reset)>("Reset");
}

void TextFloatTrancateUpdater::reflect(engine::TypeRegistry& r) {
  r.type<TextFloatTrancateUpdater, TextFloatUpdater>("Tamsel.UI.TextFloatTrancateUpdater");
}

void AnimTextFloatUpdater::reflect(engine::TypeRegistry& r) {
  r.type<AnimTextFloatUpdater, TextFloatUpdater>("Tamsel.UI.AnimTextFloatUpdater")
      .field<&AnimTextFloatUpdater::lerpSpeed>("lerpSpeed");
}

void TextAnimFloatTrancateUpdater::reflect(engine::TypeRegistry& r) {
  r.type<TextAnimFloatTrancateUpdater, AnimTextFloatUpdater>(
       "Tamsel.UI.TextAnimFloatTrancateUpdater")
      .field<&TextAnimFloatTrancateUpdater::floatObject>("floatObject");
}

}  // namespace Tamsel::UI
