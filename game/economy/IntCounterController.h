// A whole-number counter kept in a shared integer asset (trophies, match counts) and saved under
// its own name. It never goes below zero.
#pragma once

#include "game/core/ValueObjects.h"
#include "game/economy/BaseCounter.h"

#include <optional>
#include <string>

namespace Tamsel::Managers {

class IntCounterController : public BaseCounter {
 public:
  std::string saveFile;
  std::int32_t defaultCounter = 0;
  engine::Ref<IntObject> counter;

  // Loads the saved value (or defaultCounter) at creation.
  void onCreate() override;

  // The amount is args[1] or args[0], as an int or an IntObject: [sender, value] and [value] both
  // serve. A list without one changes nothing.
  void Increment(const Objs& args) override;
  void Decrement(const Objs& args) override;
  void Reset(const Objs&) override { Reset(); }
  void Load(const Objs&) override { Load(); }
  void Save(const Objs&) override { Save(); }

  // Sets 0 (not defaultCounter) and raises OnReset with [this, counter].
  void Reset();
  void Load();
  void Save();

  static void reflect(engine::TypeRegistry& r);

 private:
  static std::optional<std::int32_t> amountOf(const Objs& args);
  void set(std::int32_t value);
};

}  // namespace Tamsel::Managers
