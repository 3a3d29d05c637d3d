/*
 * Holds the versus round counter, shuts the level machine down on quit and turns the trophy total
 * into a map stage. The counter is zeroed on creation, not on enabling, so enabling the manager
 * again keeps the round. The complete and fail states call UpdateMap, which works the stage out
 * afresh from the current trophies.
 */
#include "game/scenes/VersusLevelManager.h"

#include "engine/core/TypeBuilder.h"
#include "game/scenes/MapManager.h"

#include <spdlog/spdlog.h>

namespace Map::Versus {

void VersusLevelManager::onCreate() {
  currRound.setValue(0);
}

void VersusLevelManager::onEnable() {
  LevelManager::onEnable();
  OnGameQuit.Register(this, "GameQuit");
}

void VersusLevelManager::onDisable() {
  OnGameQuit.Unregister();
}

// Without a state machine the manager's own object is switched off instead.
void VersusLevelManager::GameQuit(const Objs&) {
  Tamsel::State::StateManager* machine = state.get();
  (machine ? machine->sceneObject() : sceneObject()).setActive(false);
}

// Division drops the remainder: 250 trophies at 100 per step give 2. A missing trophyCount counts
// as 0.
std::int32_t VersusLevelManager::ArenaIndex() const {
  if (trophyDiff == 0) return 0;
  const std::int64_t trophies = trophyCount ? trophyCount->value : 0;
  // 64 bits: INT32_MIN / -1 does not fit in 32.
  const std::int64_t index = trophies / trophyDiff;
  return index > INT32_MAX   ? INT32_MAX
         : index < INT32_MIN ? INT32_MIN
                             : static_cast<std::int32_t>(index);
}

void VersusLevelManager::UpdateMap() {
  ::Tamsel::Map::MapLoader* loader = mapLoader();
  ::Tamsel::Map::LevelData* level = currentLevel();
  if (!loader || !level) {
    spdlog::warn("VersusLevelManager '{}': no current map level; the map stays",
                 sceneObject().name());
    return;
  }
  // An index past the end is not clamped to the last stage: with 5 stages, index 5 changes
  // nothing.
  const std::int32_t index = ArenaIndex();
  // A negative count (never expected) would name no stage either.
  if (index >= 0 && index < level->GetStagesSize()) loader->Update(0, index);
}

void VersusLevelManager::reflect(engine::TypeRegistry& r) {
  r.type<VersusLevelManager, LevelManager>("Map.Versus.VersusLevelManager")
      .field<&VersusLevelManager::totalRounds>("totalRounds")
      .field<&VersusLevelManager::currRound>("currRound")
      .field<&VersusLevelManager::trophyDiff>("trophyDiff")
      .field<&VersusLevelManager::trophyCount>("trophyCount")
      .field<&VersusLevelManager::matchWon>("matchWon")
      .field<&VersusLevelManager::OnGameQuit>("OnGameQuit")
      .handler<&VersusLevelManager::GameQuit>("GameQuit")
      .operation<&VersusLevelManager::UpdateMap>("UpdateMap");
}

}  // namespace Map::Versus
