// Raises a random float from a configured range on request ("Randomize").
#pragma once

#include "engine/core/Component.h"
#include "game/core/RegisterEvent.h"
#include "game/core/ValueObjects.h"

namespace Tamsel::Collections {

class Randomizer : public engine::Component {
 public:
  bool onStart = false;  // randomize once when first enabled
  RangedFloatOption randomRange;
  Events::RegisterEvent DoRandomize;
  Events::EventAction OnRandom;  // [value]

  // Draws only when OnRandom has listeners.
  void Randomize(const Objs& = {});
  // Uniform in [min, max], both ends included.
  float GetRandomValue();

  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  bool enabledBefore_ = false;
};

}  // namespace Tamsel::Collections
