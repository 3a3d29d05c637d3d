/*
 * Picks the id a save points to by trying the old index form first, then the remap table, then the
 * id as saved.
 */
#include "game/scenes/SavedPosition.h"

#include "game/scenes/MapIDSettings.h"

std::int32_t SavedPositionId(const LevelSaveData& save, SavedAxis axis, const MapIDSettings* remap,
                             const std::map<std::int32_t, std::int32_t>& known) {
  const bool level = axis == SavedAxis::Level;
  const std::int32_t id = level ? save.levelId : save.stageId;
  // Older saves kept a 0-based index where ids start at 1.
  if (id == 0) {
    // Widened to 64 bits so that adding 1 cannot overflow. With id 0 and index 4, id 5 is returned
    // if known.
    const std::int64_t oldId =
        static_cast<std::int64_t>(level ? save.levelIndex : save.stageIndex) + 1;
    if (oldId <= INT32_MAX && known.count(static_cast<std::int32_t>(oldId)))
      return static_cast<std::int32_t>(oldId);
  }
  std::int32_t remappedLevel, remappedStage;
  if (remap && remap->GetID(save.levelId, save.stageId, remappedLevel, remappedStage))
    return level ? remappedLevel : remappedStage;
  return id;
}
