/*
 * Turns pointer notices into a tint on one graphic. Each of the four pointer handlers sets a flag
 * and calls updateTint, which picks a single colour from the flags and isInteractable. The two
 * component lookups keep their results in mutable handles, so the const getters can fill them on
 * first use.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

bool Selectable::isInteractable() const {
  const RectTransform* rect = rectTransform();
  return interactable && (!rect || rect->groupInteractable());
}

Graphic* Selectable::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  if (Graphic* g = ownGraphic_.get()) return g;
  // Reached while the handle is empty, so an object without a Graphic is searched again at each
  // call.
  ownGraphic_ = getComponent<Graphic>();
  return ownGraphic_.get();
}

RectTransform* Selectable::rectTransform() const {
  if (RectTransform* r = rect_.get()) return r;
  rect_ = getComponent<RectTransform>();
  return rect_.get();
}

void Selectable::updateTint() {
  Graphic* g = graphic();
  if (!g) return;
  // The order is the precedence: a control both pressed and hovered gets pressedColor, and a
  // disabled one gets disabledColor whatever the flags say.
  if (!isInteractable()) {
    g->setTint(disabledColor);
  } else if (pressed_) {
    g->setTint(pressedColor);
  } else if (hovered_) {
    g->setTint(highlightedColor);
  } else {
    g->setTint(normalColor);
  }
}

void Selectable::pointerEntered(const PointerEvent&) {
  hovered_ = true;
  updateTint();
}
void Selectable::pointerExited(const PointerEvent&) {
  hovered_ = false;
  updateTint();
}
void Selectable::pointerPressed(const PointerEvent&) {
  pressed_ = true;
  updateTint();
}
void Selectable::pointerReleased(const PointerEvent&) {
  pressed_ = false;
  updateTint();
}

void Selectable::onDisable() {
  // UiSystem sends notices to live components only, so a control disabled while held would miss
  // its release and come back still pressed.
  pressed_ = hovered_ = false;
  if (Graphic* g = graphic()) g->setTint({1, 1, 1, 1});
}

void Selectable::reflect(TypeRegistry& r) {
  r.type<Selectable, Component>("engine.ui.Selectable")
      .field<&Selectable::interactable>("interactable")
      .field<&Selectable::targetGraphic>("targetGraphic")
      .field<&Selectable::normalColor>("normalColor")
      .field<&Selectable::highlightedColor>("highlightedColor")
      .field<&Selectable::pressedColor>("pressedColor")
      .field<&Selectable::disabledColor>("disabledColor");
}

}  // namespace engine::ui
