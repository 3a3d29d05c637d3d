// Shows the spectators of a stage when its map is loaded: on the player's side the start count
// plus the popularity level, on the opponent's a random 5 to 11 (once per component). Spectators
// are hidden figures picked at random from each side's list.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/core/RegisterEvent.h"
#include "game/economy/LevelBuffData.h"

#include <vector>

class AudienceSizeController : public engine::Component {
 public:
  Tamsel::Events::RegisterEvent OnMapLoaded;
  engine::Ref<LevelBuffData> levelBuffData;  // popularity
  std::vector<engine::Ref<engine::Transform>> playerCrowd, aiCrowd;
  std::int32_t startPlayerCrowdCount = 5;
  std::int32_t currentPlayerCrowdCount = 0, currentAiCrowdCount = 0;

  void MapLoaded(const Objs&);

  void onEnable() override { OnMapLoaded.Register(this, "MapLoaded"); }
  void onDisable() override { OnMapLoaded.Unregister(); }

  static void reflect(engine::TypeRegistry& r);

 private:
  // Activates up to n figures taken from `crowd`; a list that runs out shows what it has.
  static void show(std::vector<engine::Ref<engine::Transform>>& crowd, std::int32_t n);
};
