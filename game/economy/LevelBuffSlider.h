// A slider showing a buff's level: "UpdateSlider" reads args[1] as the buff's LevelBuffData.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Slider.h"
#include "game/core/RegisterEvent.h"

class LevelBuffSlider : public engine::Component {
 public:
  engine::Ref<engine::ui::Slider> slider;
  Tamsel::Events::RegisterEvent DoUpdateSlider;

  void UpdateSlider(const Objs& args);
  void UpdateSlider(float value);

  void onEnable() override { DoUpdateSlider.Register(this, "UpdateSlider"); }
  void onDisable() override { DoUpdateSlider.Unregister(); }

  static void reflect(engine::TypeRegistry& r);
};
