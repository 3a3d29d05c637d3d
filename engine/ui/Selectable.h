// The base of the controls: whether it takes the pointer, and the colour tint of its target
// graphic (its own Graphic unless another is set) for the normal, hovered, pressed and disabled
// states. The tint multiplies the graphic's colour, so animated colours and tints combine.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

class Graphic;
class RectTransform;

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Its own flag and every enclosing canvas group's, as of the last layout.
  bool isInteractable() const;
  bool isPressed() const { return pressed_; }
  bool isHovered() const { return hovered_; }
  // `targetGraphic`, else the first Graphic of its object.
  Graphic* graphic() const;
  RectTransform* rectTransform() const;

  // Applies the state's tint to the target graphic, at every change of state.
  void updateTint();
  // Brings the control's look up to date: its tint, and what subclasses show (check marks,
  // fills, text). UiSystem calls it at every layout, before the element's children are placed.
  virtual void refresh() { updateTint(); }

  void pointerEntered(const PointerEvent&) override;
  void pointerExited(const PointerEvent&) override;
  void pointerPressed(const PointerEvent&) override;
  void pointerReleased(const PointerEvent&) override;

  void onDisable() override;
  static void reflect(TypeRegistry& r);

 private:
  bool pressed_ = false;
  bool hovered_ = false;
  // Its object's parts as last looked up: refreshes ask every frame, and a component stays the
  // first of its class on its object until destroyed (additions go after it).
  mutable Ref<Graphic> ownGraphic_;
  mutable Ref<RectTransform> rect_;
};

}  // namespace engine::ui
