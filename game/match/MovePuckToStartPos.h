#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "game/core/RegisterEvent.h"

// Brings its puck back to where the level placed it: the round-load phase slides it there as a
// kinematic body, the round start puts it there exactly and lets physics have it again. The start
// is where the puck lies when it is created, and again when the level-load notice arrives; a board
// that never hears that notice still returns its pucks to their places, not to the origin.
class MovePuckToStartPos : public engine::Component {
 public:
  static constexpr float kReturnSpeed = 20;  // units per second

  Tamsel::Events::RegisterEvent OnRoundLoad;
  Tamsel::Events::RegisterEvent OnRoundStart;
  Tamsel::Events::RegisterEvent OnLevelLoad;
  engine::Vec3 startPos;  // world position

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

  void LevelLoad(const Objs& objs);
  void RoundLoad(const Objs& objs);
  void RoundStart(const Objs& objs);

  static void reflect(engine::TypeRegistry& r);

 private:
  engine::Routine returnToStart();

  engine::RoutineId returning_ = 0;
};
