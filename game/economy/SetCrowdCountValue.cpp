/*
 * Keeps the crowd count in step with the popularity level. Both enabling and the upgrade event
 * lead to apply().
 */
#include "game/economy/SetCrowdCountValue.h"

#include "engine/core/TypeBuilder.h"

void SetCrowdCountValue::onEnable() {
  // Upgrades raised while disabled are not heard, so the value is recomputed here.
  apply();
  OnPopularityUpgrade.Register(this, "PopularityUpgrade");
}

void SetCrowdCountValue::apply() {
  // Level 3 gives 8. Without level data the count keeps its old value.
  if (levelBuffData) crowdCount.SetValue(levelBuffData->level + 5);
}

void SetCrowdCountValue::reflect(engine::TypeRegistry& r) {
  using Self = SetCrowdCountValue;
  r.type<Self, engine::Component>("SetCrowdCountValue")
      .field<&Self::OnPopularityUpgrade>("OnPopularityUpgrade")
      .field<&Self::levelBuffData>("levelBuffData")
      .field<&Self::crowdCount>("crowdCount")
      .handler<&Self::PopularityUpgrade>("PopularityUpgrade");
}
