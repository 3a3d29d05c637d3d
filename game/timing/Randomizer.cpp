/*
 * Draws a number from randomRange and raises it to the listeners, on request while enabled and
 * optionally once at the start.
 */
#include "game/timing/Randomizer.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"

namespace Tamsel::Collections {

void Randomizer::Randomize(const Objs&) {
  // With no listeners nothing is drawn, so the runtime's shared random sequence does not advance.
  if (OnRandom.empty()) return;
  OnRandom.raise(Objs{GetRandomValue()});
}

float Randomizer::GetRandomValue() {
  const RangedFloat& r = randomRange.value();
  return engine::runtime().random().range(r.minValue, r.maxValue);
}

void Randomizer::onEnable() {
  DoRandomize.Register(this, "Randomize");
  // Only the first enabling draws by itself; switching the component off and on again just renews
  // the registration.
  if (!enabledBefore_ && onStart) Randomize();
  enabledBefore_ = true;
}

void Randomizer::onDisable() {
  DoRandomize.Unregister();
}

void Randomizer::reflect(engine::TypeRegistry& r) {
  r.type<Randomizer, engine::Component>("Tamsel.Collections.Randomizer")
      .field<&Randomizer::onStart>("onStart")
      .field<&Randomizer::randomRange>("randomRange")
      .field<&Randomizer::DoRandomize>("DoRandomize")
      .event<&Randomizer::OnRandom>("OnRandom")
      .handler<&Randomizer::Randomize>("Randomize");
}

}  // namespace Tamsel::Collections
