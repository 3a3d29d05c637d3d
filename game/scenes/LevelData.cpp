/*
 * Registers the stage and level records, with their text names, in the type registry. Stage adds
 * no fields to BaseStageData, and LevelData adds none to BaseLevelData<Stage>, so a field added to
 * either base has to be registered here to be seen through the registry.
 */
#include "game/scenes/LevelData.h"

#include "engine/core/TypeBuilder.h"

namespace Tamsel::Map {

void BaseStageData::reflect(engine::TypeRegistry& r) {
  // Pairs each text name with its number, from "none" as 0 to "smartRandom" as 3; the
  // spawnStrategy fields of both stages and levels have this type.
  r.enumeration<SpawnStrategy>("Tamsel.Map.SpawnStrategy",
                               {{"none", 0}, {"random", 1}, {"order", 2}, {"smartRandom", 3}});
  r.type<BaseStageData>("Tamsel.Map.BaseStageData")
      .field<&BaseStageData::localIndex>("localIndex")
      .field<&BaseStageData::id>("id")
      .field<&BaseStageData::name>("name")
      .field<&BaseStageData::isStart>("isStart")
      .field<&BaseStageData::spawnStrategy>("spawnStrategy")
      .field<&BaseStageData::nextStage>("nextStage")
      .field<&BaseStageData::nextStageIndex>("nextStageIndex")
      .field<&BaseStageData::index>("index");
}

void Stage::reflect(engine::TypeRegistry& r) {
  r.type<Stage, BaseStageData>("Tamsel.Map.Stage");
}

void LevelData::reflect(engine::TypeRegistry& r) {
  // The generic asset registers through its one instantiation.
  using Base = BaseLevelData<Stage>;
  // Registered ahead of LevelData, which names it as its base. It is abstract, as it serves only
  // as that base. currentStageName is a property, reached through a member function, unlike the
  // plain fields.
  r.type<Base, engine::DataAsset>("Tamsel.Map.BaseLevelData<Tamsel.Map.Stage>")
      .abstract()
      .field<&Base::index>("index")
      .field<&Base::id>("id")
      .field<&Base::isStart>("isStart")
      .field<&Base::spawnStrategy>("spawnStrategy")
      .field<&Base::nextLevel>("nextLevel")
      .field<&Base::smartRandomLimit>("smartRandomLimit")
      .field<&Base::loadFromRuntimeSave>("loadFromRuntimeSave")
      .field<&Base::hasStageSpawnLimit>("hasStageSpawnLimit")
      .field<&Base::stageSpawnLimit>("stageSpawnLimit")
      .field<&Base::stages>("stages")
      .field<&Base::nextLevelIndex>("nextLevelIndex")
      .field<&Base::spawnCounter>("spawnCounter")
      .field<&Base::currentStageIndex>("currentStageIndex")
      .property<&Base::currentStageName>("currentStageName");
  r.type<LevelData, Base>("Tamsel.Map.LevelData");
}

}  // namespace Tamsel::Map
