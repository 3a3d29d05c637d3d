#pragma once

#include "engine/core/TypeRegistry.h"

// One entry of the inventory as it is saved.
struct ItemSlot {
  enum class State : std::int32_t { Locked = 0, Unlocked = 1 };

  std::int32_t id = 0;
  std::int32_t amount = 0;
  State state = State::Locked;
  bool isSelected = false;

  static void reflect(engine::TypeRegistry& r);
};
