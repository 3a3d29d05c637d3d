#include "game/GameTypes.h"

#include "engine/Engine.h"
#include "game/ai/AiTypes.h"
#include "game/audio_input/AudioInputTypes.h"
#include "game/core/CoreTypes.h"
#include "game/core/GameStates.h"
#include "game/core/StateTypes.h"
#include "game/inventory/InventoryTypes.h"
#include "game/match/MatchTypes.h"
#include "game/match/StatsTypes.h"
#include "game/persistence/PersistenceTypes.h"
#include "game/presentation/PresentationTypes.h"
#include "game/scenes/LevelFlowTypes.h"
#include "game/scenes/SceneTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/simulation/TrajectoryTypes.h"
#include "game/timing/TimingTypes.h"
#include "game/ui/UiTypes.h"

// Bases before the classes derived from them: the registry refuses a class whose base is missing.
void registerGameTypes(engine::TypeRegistry& r) {
  engine::registerEngineTypes(r);
  registerCoreTypes(r);
  registerPersistenceTypes(r);
  registerStateTypes(r);
  registerTimingTypes(r);
  registerAudioInputTypes(r);
  registerSceneTypes(r);
  registerApplicationTypes(r);
  registerLevelFlowTypes(r);
  registerMatchTypes(r);
  registerStatsTypes(r);
  registerAiTypes(r);
  registerServicesTypes(r);
  registerUiTypes(r);
  registerInventoryTypes(r);  // after the interface: its tab pages are carousel views
  registerSimulationTypes(r);
  registerPresentationTypes(r);
}
