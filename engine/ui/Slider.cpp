/*
 * Keeps a number within its limits and mirrors it in the anchors of a fill and a handle rectangle.
 * Pointer positions become a fraction along the slider, then a value through setNormalizedValue
 * and SetValue, which stores it, moves the anchors and only then invokes the callbacks. Layout
 * refreshes rerun updateVisuals, so direct writes to the fields show up as well.
 */
#include "engine/ui/Slider.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

bool reversed(SliderDirection d) {
  return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
bool alongX(SliderDirection d) {
  return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}

}  // namespace

float Slider::clampValue(float v) const {
  // The limits may be given in either order, while std::clamp needs lo <= hi. NaN would pass
  // through the clamp, so it becomes lo first.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  v = clampValue(v);
  // Compared after clamping: with limits 0..1 and a value of 1, SetValue(5) becomes 1 and notifies
  // nobody.
  if (v == value) return;
  SetValueWithoutNotify(v);
  onValueChanged.invoke(Value(value));
}

void Slider::SetValueWithoutNotify(float v) {
  value = clampValue(v);
  updateVisuals();
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // Also holds for swapped limits: minValue 10, maxValue 0 and value 2.5 give -7.5 / -10 = 0.75.
  return std::clamp((clampValue(value) - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::setNormalizedValue(float t) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.f, 1.f));
}

void Slider::updateVisuals() {
  const float t = normalizedValue();
  const bool back = reversed(direction);
  // `v` with its coordinate along the slider set to `along`.
  auto with = [&](Vec2 v, float along) {
    (alongX(direction) ? v.x : v.y) = along;
    return v;
  };
  // At t = 0.25 the fill spans 0..0.25, or 0.75..1 when reversed, with the handle at 0.25 or 0.75.
  // The anchors' other coordinate is kept.
  if (RectTransform* fill = fillRect.get()) {
    fill->setAnchorMin(with(fill->anchorMin(), back ? 1 - t : 0));
    fill->setAnchorMax(with(fill->anchorMax(), back ? 1 : t));
  }
  if (RectTransform* handle = handleRect.get()) {
    const float at = back ? 1 - t : t;
    handle->setAnchorMin(with(handle->anchorMin(), at));
    handle->setAnchorMax(with(handle->anchorMax(), at));
  }
}

void Slider::setFromPointer(Vec2 pixel) {
  const RectTransform* rect = rectTransform();
  if (!rect) return;
  const Vec2 local = rect->screenToLocal(pixel);
  const render::Rect& r = rect->rect();
  const bool x = alongX(direction);
  const float length = x ? r.width : r.height;
  if (!(length > 0)) return;
  // Measured from the rectangle's lower edge on the axis: r.x = -50, width 200 and local.x = 0
  // give 0.25, or 0.75 when reversed. Positions beyond the ends are clamped by setNormalizedValue.
  float t = ((x ? local.x - r.x : local.y - r.y)) / length;
  if (reversed(direction)) t = 1 - t;
  setNormalizedValue(t);
}

void Slider::pointerPressed(const PointerEvent& e) {
  Selectable::pointerPressed(e);
  if (isInteractable()) setFromPointer(e.position);
}

void Slider::drag(const PointerEvent& e) {
  if (isInteractable()) setFromPointer(e.position);
}

void Slider::onEnable() {
  SetValueWithoutNotify(value);  // content may give a value out of range
}

void Slider::reflect(TypeRegistry& r) {
  r.enumeration<SliderDirection>(
      "engine.ui.SliderDirection",
      {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
  r.type<Slider, Selectable>("engine.ui.Slider")
      .field<&Slider::minValue>("minValue")
      .field<&Slider::maxValue>("maxValue")
      .field<&Slider::value>("value")
      .field<&Slider::wholeNumbers>("wholeNumbers")
      .field<&Slider::direction>("direction")
      .field<&Slider::fillRect>("fillRect")
      .field<&Slider::handleRect>("handleRect")
      .field<&Slider::onValueChanged>("onValueChanged")
      .operation<&Slider::SetValue>("SetValue")
      .operation<&Slider::SetValueWithoutNotify>("SetValueWithoutNotify");
}

}  // namespace engine::ui
