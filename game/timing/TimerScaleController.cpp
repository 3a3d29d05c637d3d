/*
 * Takes the float carried by an event and stores it in the engine's global time scale, where a
 * refused value leaves the previous scale standing.
 */
#include "game/timing/TimerScaleController.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"

#include <cmath>
#include <spdlog/spdlog.h>

namespace Tamsel::Collections {

void TimerScaleController::SetTimeScale(const Objs& args) {
  auto scale = args.get<float>(0);
  // The empty check comes first because the other two read the value. NaN compares false with < 0,
  // so the finite check is what stops it; 0 passes.
  if (!scale || !std::isfinite(*scale) || *scale < 0) {
    spdlog::warn(
        "TimerScaleController on '{}': SetTimeScale needs a finite float >= 0 first; "
        "the time scale stays {}",
        sceneObject().name(), engine::time().timeScale);
    return;
  }
  engine::time().timeScale = *scale;
}

void TimerScaleController::reflect(engine::TypeRegistry& r) {
  r.type<TimerScaleController, engine::Component>("Tamsel.Collections.TimerScaleController")
      .field<&TimerScaleController::DoSetTimeScale>("DoSetTimeScale")
      .handler<&TimerScaleController::SetTimeScale>("SetTimeScale");
}

}  // namespace Tamsel::Collections
