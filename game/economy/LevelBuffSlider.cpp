/*
 * Passes a buff's level on to a slider, either from an event list or as a plain number; a list
 * without LevelBuffData at index 1 is ignored.
 */
#include "game/economy/LevelBuffSlider.h"

#include "engine/core/TypeBuilder.h"
#include "game/economy/LevelBuffData.h"

void LevelBuffSlider::UpdateSlider(const Objs& args) {
  if (auto* data = args.object<LevelBuffData>(1)) UpdateSlider(static_cast<float>(data->level));
}

void LevelBuffSlider::UpdateSlider(float value) {
  // Setting without notice keeps this display change from firing the slider's own change event.
  if (slider) slider->SetValueWithoutNotify(value);
}

void LevelBuffSlider::reflect(engine::TypeRegistry& r) {
  using Self = LevelBuffSlider;
  r.type<Self, engine::Component>("LevelBuffSlider")
      .field<&Self::slider>("slider")
      .field<&Self::DoUpdateSlider>("DoUpdateSlider")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::UpdateSlider)>("UpdateSlider")
      .operation<static_cast<void (Self::*)(float)>(&Self::UpdateSlider)>("UpdateSlider");
}
