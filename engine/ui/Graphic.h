// Something an interface element draws: images, raw images and labels. `color` is the Color
// field "color" that animation clips' colour tracks drive. A graphic with `pointerTarget` set is
// what the pointer hits; the press then goes to the nearest control on it or above it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"

namespace engine::render {
class InterfacePainter;
}

namespace engine::ui {

class RectTransform;
class UiSystem;

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool pointerTarget = true;

  RectTransform* rectTransform() const;
  // `color` times the tint a control sets (hover, press, disabled) and the shown-alpha a toggle
  // sets on its check mark.
  Color drawColor() const;

  // Set by controls, not saved: Selectable's state colour, Toggle's check mark visibility.
  void setTint(Color tint) { tint_ = tint; }
  Color tint() const { return tint_; }
  void setShown(bool shown) { shown_ = shown; }
  bool shown() const { return shown_; }

  // Draws in the element's own units (the caller has pushed its transform and opacity).
  virtual void draw(render::InterfacePainter& painter, UiSystem& ui) = 0;

  static void reflect(TypeRegistry& r);

 private:
  Color tint_{1, 1, 1, 1};
  bool shown_ = true;
};

}  // namespace engine::ui
