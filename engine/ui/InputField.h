// A one-line text entry. A click focuses it; while focused, the text typed (Input::text()) is
// appended up to characterLimit characters (0: no limit), Backspace removes the last character,
// and every change invokes onValueChanged with the text. Enter, or a press anywhere else, ends
// the edit and invokes onEndEdit with the text. The text label shows the text; the placeholder
// graphic is shown only while the text is empty.
#pragma once

#include "engine/core/CallbackList.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace engine {
class Input;
}

namespace engine::ui {

class Label;

class InputField : public Selectable {
 public:
  std::string text;
  Ref<Label> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;
  CallbackList onValueChanged;
  CallbackList onEndEdit;

  // Cut to the limit first; notifies only when the text changes.
  void SetText(const std::string& value);
  void SetTextWithoutNotify(const std::string& value);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  // Ends the edit (invoking onEndEdit) when focused.
  void DeactivateInputField();

  // Applies this frame's typing when focused; UiSystem calls it once per frame.
  void receiveTyping(const Input& input);
  // Writes the label and shows or hides the placeholder; at every layout through refresh().
  void updateDisplay();
  void refresh() override {
    Selectable::refresh();
    updateDisplay();
  }

  void pointerClicked(const PointerEvent&) override;
  void onDisable() override;
  static void reflect(TypeRegistry& r);

 private:
  bool focused_ = false;
};

}  // namespace engine::ui
