// The state machine's configuration records, edited as plain text in content.
#pragma once

#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

namespace Tamsel::State {

// The literal target that leaves a state without entering another.
inline constexpr const char* kExitState = "EXIT";

struct StateTransition {
  std::string transition;  // the name a state requests, "doGameStart"
  std::string state;       // the target state's name, or "EXIT"

  static void reflect(engine::TypeRegistry& r);
};

struct State {
  std::string name;  // also the state component's class name, below the manager's nameSpace
  bool initial = false;
  std::vector<StateTransition> transitionList;

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::State
