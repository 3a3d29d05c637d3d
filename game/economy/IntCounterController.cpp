/*
 * Changes an integer held in a shared asset and keeps it on disk under saveFile. Increment and
 * Decrement take their amount from the event arguments through amountOf and store the result
 * through set, which raises OnUpdate. Load and Reset write the asset directly, so neither raises
 * OnUpdate. A changed value stays unsaved until Save runs.
 */
#include "game/economy/IntCounterController.h"

#include "engine/core/TypeBuilder.h"
#include "engine/math/Saturating.h"
#include "game/persistence/SaveUtility.h"

#include <spdlog/spdlog.h>

namespace Tamsel::Managers {

void IntCounterController::onCreate() {
  BaseCounter::onCreate();
  Load();
}

std::optional<std::int32_t> IntCounterController::amountOf(const Objs& args) {
  // Index 1 is tried first, because in [sender, value] the number comes second; a plain [value]
  // list is found at index 0.
  for (std::size_t i : {std::size_t{1}, std::size_t{0}}) {
    if (auto v = args.get<std::int32_t>(i)) return v;
    if (auto* o = args.object<IntObject>(i)) return o->value;
  }
  return std::nullopt;
}

void IntCounterController::set(std::int32_t value) {
  if (!counter) return;
  counter->value = value;
  if (OnUpdate) OnUpdate->Invoke(Objs{engine::Value(this), value});
}

void IntCounterController::Increment(const Objs& args) {
  const auto amount = amountOf(args);
  if (!amount || !counter) {
    spdlog::warn("IntCounterController '{}': Increment without an amount", saveFile);
    return;
  }
  set(engine::saturatingAdd(counter->value, *amount));
}

// Saturating subtraction avoids wrap-around, and max stops the result at 0: 3 minus 5 gives 0.
void IntCounterController::Decrement(const Objs& args) {
  const auto amount = amountOf(args);
  if (!amount || !counter) {
    spdlog::warn("IntCounterController '{}': Decrement without an amount", saveFile);
    return;
  }
  set(std::max(engine::saturatingSub(counter->value, *amount), 0));
}

void IntCounterController::Reset() {
  if (!counter) return;
  counter->value = 0;
  if (OnReset) OnReset->Invoke(Objs{engine::Value(this), engine::Value(counter.get())});
}

void IntCounterController::Load() {
  if (!counter) return;
  std::int32_t value = 0;
  // When nothing can be loaded the counter gets defaultCounter, whatever the asset held before.
  counter->value =
      Utility::SaveUtility::LoadFromBinaryFormatter(saveFile, value) ? value : defaultCounter;
}

void IntCounterController::Save() {
  if (counter) Utility::SaveUtility::SaveAsBinaryFormatter(counter->value, saveFile);
}

void IntCounterController::reflect(engine::TypeRegistry& r) {
  using Self = IntCounterController;
  r.type<Self, BaseCounter>("Tamsel.Managers.IntCounterController")
      .field<&Self::saveFile>("saveFile")
      .field<&Self::defaultCounter>("defaultCounter")
      .field<&Self::counter>("counter");
}

}  // namespace Tamsel::Managers
