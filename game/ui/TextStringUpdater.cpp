/*
 * Writes a received text into a label between a prefix and a suffix. The list overload picks the
 * text and passes it to the virtual overload, which does the writing. The component joins its
 * record on creation, then shows resetText until a text arrives.
 */
#include "game/ui/TextStringUpdater.h"

#include "engine/core/TypeBuilder.h"
#include "game/core/ValueObjects.h"

namespace Tamsel::UI {

void TextStringUpdater::onCreate() {
  DoUpdateText.Register(this, "UpdateText");
  Reset();
}

void TextStringUpdater::onDestroy() {
  DoUpdateText.Unregister();
}

void TextStringUpdater::UpdateText(const Objs& objs) {
  // Position 1 wins when both places hold text: a list of "a" and "b" shows "b".
  if (auto text = objs.get<std::string>(1)) {
    UpdateText(*text);
  } else if (auto first = objs.get<std::string>(0)) {
    UpdateText(*first);
  } else if (auto* asset = objs.object<StringObject>(0)) {
    UpdateText(asset->value);
  }
}

void TextStringUpdater::UpdateText(const std::string& msg) {
  if (engine::ui::Label* label = textBox.get()) label->text = prefix + msg + suffix;
}

// Unlike the integer labels, this writes resetText bare: with prefix "Hi " and resetText "-" the
// label reads "-".
void TextStringUpdater::Reset() {
  if (engine::ui::Label* label = textBox.get()) label->text = resetText;
}

void TextStringUpdater::reflect(engine::TypeRegistry& r) {
  using ByList = void (TextStringUpdater::*)(const Objs&);
  using ByText = void (TextStringUpdater::*)(const std::string&);
  r.type<TextStringUpdater, engine::Component>("Tamsel.UI.TextStringUpdater")
      .field<&TextStringUpdater::textBox>("textBox")
      .field<&TextStringUpdater::prefix>("prefix")
      .field<&TextStringUpdater::suffix>("suffix")
      .field<&TextStringUpdater::DoUpdateText>("DoUpdateText")
      .field<&TextStringUpdater::DoReset>("DoReset")
      .field<&TextStringUpdater::resetText>("resetText")
      .handler<static_cast<ByList>(&TextStringUpdater::UpdateText)>("UpdateText")
      .operation<static_cast<ByText>(&TextStringUpdater::UpdateText)>("UpdateText")
      .operation<&TextStringUpdater::Reset>("Reset");
}

}  // namespace Tamsel::UI
