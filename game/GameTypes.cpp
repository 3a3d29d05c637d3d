#include "game/GameTypes.h"

#include "engine/core/EngineTypes.h"
#include "game/core/CoreTypes.h"

void registerGameTypes(engine::TypeRegistry& r) {
  engine::registerEngineTypes(r);
  registerCoreTypes(r);
}
