/*
 * Holds a boolean that a click inverts and a graphic that mirrors it. Changes run through
 * SetIsOnWithoutNotify, which updates the graphic before SetIsOn invokes the callbacks.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.invoke(Value(on));
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  updateCheck();
}

void Toggle::pointerClicked(const PointerEvent&) {
  // The click is ignored while the control or an enclosing group is not interactable; SetIsOn
  // called from code has no such test.
  if (isInteractable()) SetIsOn(!isOn);
}

void Toggle::onEnable() {
  updateCheck();
}

void Toggle::updateCheck() {
  if (Graphic* check = checkGraphic.get()) check->setShown(isOn);
}

void Toggle::reflect(TypeRegistry& r) {
  r.type<Toggle, Selectable>("engine.ui.Toggle")
      .field<&Toggle::isOn>("isOn")
      .field<&Toggle::checkGraphic>("checkGraphic")
      .field<&Toggle::onValueChanged>("onValueChanged")
      .operation<&Toggle::SetIsOn>("SetIsOn")
      .operation<&Toggle::SetIsOnWithoutNotify>("SetIsOnWithoutNotify");
}

}  // namespace engine::ui
