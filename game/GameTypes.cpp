#include "game/GameTypes.h"

#include "engine/core/EngineTypes.h"
#include "game/audio_input/AudioInputTypes.h"
#include "game/core/CoreTypes.h"
#include "game/inventory/InventoryTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/core/StateTypes.h"
#include "game/match/MatchTypes.h"
#include "game/persistence/PersistenceTypes.h"
#include "game/timing/TimingTypes.h"

void registerGameTypes(engine::TypeRegistry& r) {
  engine::registerEngineTypes(r);
  registerCoreTypes(r);
  registerPersistenceTypes(r);
  registerStateTypes(r);  // before any state class: they derive from BaseState
  registerTimingTypes(r);
  registerMatchTypes(r);
  registerAudioInputTypes(r);
  registerInventoryTypes(r);
  registerServicesTypes(r);
}
