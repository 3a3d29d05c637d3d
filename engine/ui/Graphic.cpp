/*
 * Finds a graphic's rectangle, combines its colour with the control's tint, and registers the
 * saved fields.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const {
  return getComponent<RectTransform>();
}

Color Graphic::drawColor() const {
  // Hiding only zeroes the alpha; the colour channels still carry the tint.
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b,
          shown_ ? color.a * tint_.a : 0.f};
}

void Graphic::reflect(TypeRegistry& r) {
  r.type<Graphic, Component>("engine.ui.Graphic")
      .abstract()
      .field<&Graphic::color>("color")
      .field<&Graphic::pointerTarget>("pointerTarget");
}

}  // namespace engine::ui
