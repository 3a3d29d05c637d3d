/*
 * Works out how many spectators each side gets when the map is loaded and switches on that many
 * figures. MapLoaded sets the counts and hands each to show, which removes every figure it draws
 * from the side's list, so a later load picks from what is left.
 */
#include "game/economy/AudienceSizeController.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

#include <spdlog/spdlog.h>

void AudienceSizeController::MapLoaded(const Objs&) {
  // Without the asset the level counts as 0; a start count of 5 with level 3 gives 8.
  const std::int32_t level = levelBuffData ? levelBuffData->level : 0;
  currentPlayerCrowdCount = startPlayerCrowdCount + level;
  show(playerCrowd, currentPlayerCrowdCount);
  // Zero means this side has not been filled yet. The draw is at least 5, so the block does not
  // run again.
  if (currentAiCrowdCount == 0) {
    currentAiCrowdCount = engine::runtime().random().range(5, 12);
    show(aiCrowd, currentAiCrowdCount);
  }
}

void AudienceSizeController::show(std::vector<engine::Ref<engine::Transform>>& crowd,
                                  std::int32_t n) {
  if (n > static_cast<std::int32_t>(crowd.size()))
    spdlog::warn("AudienceSizeController: {} spectators asked for, {} left", n, crowd.size());
  for (std::int32_t i = 0; i < n && !crowd.empty(); ++i) {
    // Every remaining figure can be picked.
    const int pick = engine::runtime().random().range(0, static_cast<int>(crowd.size()));
    // An empty reference still uses up one of the n picks.
    if (engine::Transform* figure = crowd[pick].get()) figure->sceneObject().setActive(true);
    // Removing the entry keeps a figure from being picked twice.
    crowd.erase(crowd.begin() + pick);
  }
}

void AudienceSizeController::reflect(engine::TypeRegistry& r) {
  using Self = AudienceSizeController;
  r.type<Self, engine::Component>("AudienceSizeController")
      .field<&Self::OnMapLoaded>("OnMapLoaded")
      .field<&Self::levelBuffData>("levelBuffData")
      .field<&Self::playerCrowd>("playerCrowd")
      .field<&Self::aiCrowd>("aiCrowd")
      .field<&Self::startPlayerCrowdCount>("startPlayerCrowdCount")
      .handler<&Self::MapLoaded>("MapLoaded");
}
