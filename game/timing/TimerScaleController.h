// Sets the global time scale from an event while enabled.
#pragma once

#include "engine/core/Component.h"
#include "game/core/RegisterEvent.h"

namespace Tamsel::Collections {

class TimerScaleController : public engine::Component {
 public:
  Events::RegisterEvent DoSetTimeScale;

  // args[0] must be a float, finite and not negative; anything else is logged and ignored.
  void SetTimeScale(const Objs& args);

  void onEnable() override { DoSetTimeScale.Register(this, "SetTimeScale"); }
  void onDisable() override { DoSetTimeScale.Unregister(); }

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::Collections
