/*
 * Writes integers into a label between a prefix and a suffix. Values arrive as an argument list,
 * are reduced to one integer and handed to the virtual value overload, which is where the
 * subclasses differ: plain digits, an abbreviation, or a count spread over frames. The label is
 * written through show, which does nothing while no label is set.
 */
#include "game/ui/TextIntUpdater.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "game/ui/NumberText.h"

#include <algorithm>

namespace Tamsel::UI {

void TextIntUpdater::onCreate() {
  DoUpdateText.Register(this, "UpdateText");
  Reset();
}

void TextIntUpdater::onDestroy() {
  DoUpdateText.Unregister();
}

void TextIntUpdater::show(const std::string& number) {
  if (engine::ui::Label* label = textBox.get()) label->text = prefix + number + suffix;
}

void TextIntUpdater::UpdateText(const Objs& objs) {
  if (auto v = intArgument(objs)) UpdateText(*v);
}

void TextIntUpdater::UpdateText(std::int32_t value) {
  show(std::to_string(value));
}

void TextIntUpdater::Reset() {
  show(resetText);
}

void TextIntTrancateUpdater::UpdateText(std::int32_t value) {
  show(abbreviateInt(value));
}

// currentValue is the target, previousValue the value a count starts from. A step of one, say 7 to
// 8, is written here and becomes the new resting value; otherwise lerpText is raised and onUpdate
// does the writing.
void AnimTextUpdater::UpdateText(std::int32_t value) {
  currentValue = value;
  if (value == previousValue + 1) {
    show(std::to_string(value));
    previousValue = value;
  } else {
    lerpText = true;
  }
}

void AnimTextUpdater::onUpdate() {
  if (!lerpText) return;
  t += lerpSpeed * engine::time().deltaTime;
  const float k = std::clamp(t, 0.f, 1.f);
  // From 10 to 20 at lerpSpeed 1 with frames of 0.25 s, the first frame gives x = 12.5, shown as
  // "12"; on the fourth k reaches 1, x is 20 and the count ends.
  const float x = static_cast<float>(previousValue) +
                  (static_cast<float>(currentValue) - static_cast<float>(previousValue)) * k;
  if (x <= 0 || x == static_cast<float>(currentValue)) {
    lerpText = false;
    t = 0;
    // The next count starts from the value reached, with its progress back at zero.
    previousValue = currentValue;
  }
  show(std::to_string(static_cast<std::int32_t>(x)));
}

void AnimTextUpdater::Reset() {
  if (!textBox) return;
  TextIntUpdater::Reset();
  previousValue = 0;
}

void TextIntUpdater::reflect(engine::TypeRegistry& r) {
  using ByList = void (TextIntUpdater::*)(const Objs&);
  using ByValue = void (TextIntUpdater::*)(std::int32_t);
  r.type<TextIntUpdater, engine::Component>("Tamsel.UI.TextIntUpdater")
      .field<&TextIntUpdater::textBox>("textBox")
      .field<&TextIntUpdater::prefix>("prefix")
      .field<&TextIntUpdater::suffix>("suffix")
      .field<&TextIntUpdater::DoUpdateText>("DoUpdateText")
      .field<&TextIntUpdater::DoReset>("DoReset")
      .field<&TextIntUpdater::resetText>("resetText")
      .handler<static_cast<ByList>(&TextIntUpdater::UpdateText)>("UpdateText")
      .operation<static_cast<ByValue>(&TextIntUpdater::UpdateText)>("UpdateText")
      .operation<&TextIntUpdater::updateText>("updateText")
      .operation<&TextIntUpdater::Reset>("Reset");
}

void TextIntTrancateUpdater::reflect(engine::TypeRegistry& r) {
  r.type<TextIntTrancateUpdater, TextIntUpdater>("Tamsel.UI.TextIntTrancateUpdater");
}

void AnimTextUpdater::reflect(engine::TypeRegistry& r) {
  r.type<AnimTextUpdater, TextIntUpdater>("Tamsel.UI.AnimTextUpdater")
      .field<&AnimTextUpdater::lerpSpeed>("lerpSpeed");
}

}  // namespace Tamsel::UI
