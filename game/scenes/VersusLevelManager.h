// The versus game mode's level manager: the round counter, the match length and the move on the
// map that follows the player's trophy total.
#pragma once

#include "game/core/ValueObjects.h"
#include "game/scenes/LevelManager.h"

#include <cstdint>

namespace Map::Versus {

class VersusLevelManager : public LevelManager {
 public:
  std::int32_t totalRounds = 3;  // a side with totalRounds - 1 round wins takes the match
  Tamsel::IntOption currRound;   // counted from 1; 0 before the first round
  std::int32_t trophyDiff = 0;   // trophies per arena step
  engine::Ref<Tamsel::IntObject> trophyCount;
  engine::Ref<Tamsel::BoolObject> matchWon;
  // The game being left: the match stops where it is and decides nothing more.
  Tamsel::Events::RegisterEvent OnGameQuit;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

  // Ends the level machine: the object of the states goes inactive, which ends the running
  // state's routines (a round in its slow-motion pause applies no result) and restores the time
  // scale.
  void GameQuit(const Objs& objs);

  // Selects stage trophyCount / trophyDiff of level 0 (0 when trophyDiff is 0). An index outside
  // the current level's stages, or no map at all, leaves the map where it is.
  void UpdateMap();
  // The arena index UpdateMap would select.
  std::int32_t ArenaIndex() const;

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Map::Versus
