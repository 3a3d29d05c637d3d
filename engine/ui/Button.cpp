/*
 * Invokes onClick for a click while the button is interactable, and registers that list as a
 * field.
 */
#include "engine/ui/Button.h"

#include "engine/core/TypeBuilder.h"

namespace engine::ui {

void Button::pointerClicked(const PointerEvent&) {
  if (isInteractable()) onClick.invoke();
}

void Button::reflect(TypeRegistry& r) {
  r.type<Button, Selectable>("engine.ui.Button").field<&Button::onClick>("onClick");
}

}  // namespace engine::ui
