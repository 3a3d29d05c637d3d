// Where a saved map position points, for saves of every age.
#pragma once

#include "game/scenes/LevelSaveData.h"

#include <cstdint>
#include <map>

class MapIDSettings;

enum class SavedAxis { Level, Stage };

// The id that `save` names on one axis, to be found among `known` (id -> position): an older
// save's index (its id is 0) read as the id index + 1 when that id is known; else the id that
// `remap` (may be null) sends the position to; else the saved id.
std::int32_t SavedPositionId(const LevelSaveData& save, SavedAxis axis, const MapIDSettings* remap,
                             const std::map<std::int32_t, std::int32_t>& known);
