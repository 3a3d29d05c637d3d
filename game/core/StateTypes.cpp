#include "game/core/StateTypes.h"

#include "game/core/BaseState.h"
#include "game/core/State.h"
#include "game/core/StateManager.h"

void registerStateTypes(engine::TypeRegistry& r) {
  using namespace Tamsel::State;
  // Records first: the manager's fields refer to them.
  StateTransition::reflect(r);
  State::reflect(r);
  BaseState::reflect(r);
  StateManager::reflect(r);
}
