// A value between minValue and maxValue (rounded when wholeNumbers), set by pressing and dragging
// along the slider's rectangle. Every change invokes onValueChanged with the new value as a
// float. The fill rectangle's anchors stretch from the start to the value; the handle's anchors
// sit at the value (both are laid out by UiSystem from `value`).
#pragma once

#include "engine/core/CallbackList.h"
#include "engine/ui/Selectable.h"

#include <cstdint>

namespace engine::ui {

enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public DragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  CallbackList onValueChanged;

  // Clamps (and rounds) first; notifies only when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0..1 between minValue and maxValue.
  float normalizedValue() const;
  void setNormalizedValue(float t);

  // Places the fill and handle anchors; at every layout through refresh().
  void updateVisuals();
  void refresh() override {
    Selectable::refresh();
    updateVisuals();
  }

  void pointerPressed(const PointerEvent& e) override;
  void drag(const PointerEvent& e) override;
  void onEnable() override;
  static void reflect(TypeRegistry& r);

 private:
  float clampValue(float v) const;
  void setFromPointer(Vec2 pixel);
};

}  // namespace engine::ui
