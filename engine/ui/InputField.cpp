/*
 * Turns typed characters into edits of a UTF-8 string and keeps a label and a placeholder in step
 * with it. Typing goes through SetText, which cuts, compares, stores, refreshes the display and
 * then notifies. Focus is held twice, in focused_ here and as the focused field in UiSystem, so
 * activation, deactivation and disabling each update both.
 */
#include "engine/ui/InputField.h"

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx. The cast avoids sign trouble where char is
// signed.
bool continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Cuts UTF-8 text after `limit` characters (0: no limit).
std::string cut(std::string text, int limit) {
  if (limit <= 0) return text;
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (continuation(text[i])) continue;
    // Only lead bytes are counted, so the cut falls on the start of the first character too many.
    // With limit 2, "aéb" (4 bytes) is cut at index 3 and leaves "aé", never half a character.
    if (count++ == limit) {
      text.resize(i);
      break;
    }
  }
  return text;
}

// Strips the trailing continuation bytes, then the lead byte they belong to: "aé" loses two bytes
// and becomes "a". Empty text stays empty.
void dropLastCharacter(std::string& text) {
  while (!text.empty() && continuation(text.back()))
    text.pop_back();
  if (!text.empty()) text.pop_back();
}

}  // namespace

void InputField::SetText(const std::string& value) {
  std::string next = cut(value, characterLimit);
  // Compared after the cut, so typing into a full field changes nothing and notifies nobody.
  if (next == text) return;
  text = std::move(next);
  updateDisplay();
  // Invoked last, so listeners find the text and the label already updated.
  onValueChanged.invoke(Value(text));
}

void InputField::SetTextWithoutNotify(const std::string& value) {
  text = cut(value, characterLimit);
  updateDisplay();
}

void InputField::ActivateInputField() {
  if (focused_ || !isInteractable()) return;
  focused_ = true;
  if (UiSystem* ui = runtime().subsystem<UiSystem>()) ui->setFocusedField(this);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before anything is called, so a nested call returns at the guard above and the edit
  // ends once.
  focused_ = false;
  // Another field may hold the focus by now; it is released only if it is still this one.
  if (UiSystem* ui = runtime().subsystem<UiSystem>(); ui && ui->focusedField() == this)
    ui->setFocusedField(nullptr);
  onEndEdit.invoke(Value(text));
}

void InputField::receiveTyping(const Input& input) {
  if (!focused_) return;
  // Works on a copy, so Backspace and new characters in one frame become a single change with one
  // notification.
  std::string next = text;
  if (input.keyDown(Key::Backspace)) dropLastCharacter(next);
  // One line: control characters (line breaks, tabs) are not taken.
  for (char c : input.text()) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) next.push_back(c);
  }
  SetText(next);
  // Handled after SetText, so characters typed in the same frame as Enter are part of the text
  // onEndEdit receives.
  if (input.keyDown(Key::Enter)) DeactivateInputField();
}

void InputField::updateDisplay() {
  if (Label* label = textComponent.get()) label->text = text;
  if (Graphic* hint = placeholder.get()) hint->setShown(text.empty());
}

void InputField::pointerClicked(const PointerEvent&) {
  ActivateInputField();
}

void InputField::onDisable() {
  Selectable::onDisable();
  // Leaving quietly: a disabled field ends no edit.
  focused_ = false;
  if (UiSystem* ui = runtime().subsystem<UiSystem>(); ui && ui->focusedField() == this)
    ui->setFocusedField(nullptr);
}

void InputField::reflect(TypeRegistry& r) {
  r.type<InputField, Selectable>("engine.ui.InputField")
      .field<&InputField::text>("text")
      .field<&InputField::textComponent>("textComponent")
      .field<&InputField::placeholder>("placeholder")
      .field<&InputField::characterLimit>("characterLimit")
      .field<&InputField::onValueChanged>("onValueChanged")
      .field<&InputField::onEndEdit>("onEndEdit")
      .operation<&InputField::SetText>("SetText")
      .operation<&InputField::ActivateInputField>("ActivateInputField")
      .operation<&InputField::DeactivateInputField>("DeactivateInputField");
}

}  // namespace engine::ui
