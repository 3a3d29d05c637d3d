// The settings switch of the aim preview. It shows the saved choice (on where none was made yet,
// as on the first arena) and saves what the player picks; the toggle's value-changed list calls
// "SetShown".
#pragma once

#include "engine/ui/Toggle.h"

class AimPreviewToggle : public engine::Component {
 public:
  engine::Ref<engine::ui::Toggle> toggle;

  void onEnable() override;
  void SetShown(bool shown);

  static void reflect(engine::TypeRegistry& r);
};
