// Keeps a settings toggle in step with the sound switch. The toggle's own value-changed list is
// what changes the switch (SoundManager's "SoundActive"); this only follows it.
#pragma once

#include "engine/ui/Toggle.h"
#include "game/audio_input/SoundManager.h"

namespace Tamsel {

class SoundToggle : public engine::Component {
 public:
  engine::Ref<engine::ui::Toggle> toggle;
  engine::Ref<SoundManager> soundManager;  // the game manager's, taken when enabled

  // Set the toggle without notifying its list, so following the switch never sets it again.
  void ToggleOn(const Objs& = {});
  void ToggleOff(const Objs& = {});

  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  engine::Ref<SoundManager> followed_;
};

}  // namespace Tamsel
