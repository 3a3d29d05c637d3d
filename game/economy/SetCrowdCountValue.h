// The crowd size that rewards read: the popularity level + 5, set when enabled and on
// "PopularityUpgrade".
#pragma once

#include "engine/core/Component.h"
#include "game/core/RegisterEvent.h"
#include "game/core/Variables.h"
#include "game/economy/LevelBuffData.h"

class SetCrowdCountValue : public engine::Component {
 public:
  Tamsel::Events::RegisterEvent OnPopularityUpgrade;
  engine::Ref<LevelBuffData> levelBuffData;  // popularity
  Kestrune::Attributes::IntReference crowdCount;

  void PopularityUpgrade(const Objs&) { apply(); }

  void onEnable() override;
  void onDisable() override { OnPopularityUpgrade.Unregister(); }

  static void reflect(engine::TypeRegistry& r);

 private:
  void apply();
};
