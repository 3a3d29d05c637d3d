#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "game/core/RegisterEvent.h"
#include "game/economy/LevelBuffData.h"
#include "game/match/LevelSteps.h"

#include <vector>

// Sizes its puck when a map loads: the player's pucks shrink with the puck-size upgrade, the AI's
// with the number of levels played.
class PuckSizeController : public engine::Component {
 public:
  static constexpr float kHundredth = 0.010000001f;  // the table's unit, as the game rounds it

  Tamsel::Events::RegisterEvent OnMapLoaded;
  engine::Ref<LevelBuffData> levelBuffData;  // the puck-size upgrade
  bool isAi = false;
  engine::Vec3 startScale{0.45f, 0.04f, 0.45f};  // unreduced local scale
  float reductionValue = 0.01f;                  // shrink per upgrade level
  std::vector<float> aiReductionValLevel{kLevelSteps.begin(), kLevelSteps.end()};
  float aiReductionVal = 0;  // shrink in use, for an AI puck

  void onEnable() override;
  void onDisable() override;

  // [map, spawn counter]: sets the local scale.
  void MapLoaded(const Objs& objs);

  static void reflect(engine::TypeRegistry& r);
};
