/*
 * Sets the puck's x and z scale each time a map loads. It computes from startScale and not from
 * the current scale, so repeated loads do not add up. An AI puck looks its reduction up by the
 * event's spawn counter, a player puck multiplies a step by the upgrade level.
 */
#include "game/match/PuckSizeController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

#include <algorithm>
#include <spdlog/spdlog.h>

void PuckSizeController::onEnable() {
  OnMapLoaded.Register(this, "MapLoaded");
}

void PuckSizeController::onDisable() {
  OnMapLoaded.Unregister();
}

void PuckSizeController::MapLoaded(const Objs& objs) {
  float reduction = 0;
  if (isAi) {
    const auto counter = objs.get<std::int32_t>(1);
    if (!counter) {
      spdlog::warn("PuckSizeController: MapLoaded without a spawn counter; the size stays");
      return;
    }
    // With an empty table, aiReductionVal keeps the value it already holds and is still applied.
    if (!aiReductionValLevel.empty()) {
      // Counters past the table use its last step; a negative one (never sent) its first.
      const std::size_t last = aiReductionValLevel.size() - 1;
      // The sign is tested before the cast, since a negative number cast to size_t becomes huge
      // and would pick the last step.
      const std::size_t i = *counter < 0 ? 0 : std::min(static_cast<std::size_t>(*counter), last);
      aiReductionVal = aiReductionValLevel[i] * kHundredth;
    }
    reduction = aiReductionVal;
  } else {
    if (!levelBuffData) {
      spdlog::warn("PuckSizeController: no puck-size upgrade; the size stays");
      return;
    }
    // Level 1 leaves the size unreduced; level 4 with a step of 0.01 takes 0.03 off, so 0.45
    // becomes 0.42.
    reduction = reductionValue * static_cast<float>(levelBuffData->level - 1);
  }
  transform().setLocalScale({startScale.x - reduction, startScale.y, startScale.z - reduction});
}

void PuckSizeController::reflect(engine::TypeRegistry& r) {
  using Self = PuckSizeController;
  r.type<Self, engine::Component>("PuckSizeController")
      .field<&Self::OnMapLoaded>("OnMapLoaded")
      .field<&Self::levelBuffData>("levelBuffData")
      .field<&Self::isAi>("isAi")
      .field<&Self::startScale>("startScale")
      .field<&Self::reductionValue>("reductionValue")
      .field<&Self::aiReductionValLevel>("aiReductionValLevel")
      .field<&Self::aiReductionVal>("aiReductionVal")
      .handler<&Self::MapLoaded>("MapLoaded");
}
