// The interface the state machine drives. Each state is a component that is enabled exactly
// while it is current; the manager calls these hooks in a fixed order around every transition
// (see StateManager.h).
#pragma once

#include "game/core/EventAction.h"

#include <string>

namespace Tamsel::State {

class IState {
 public:
  virtual ~IState() = default;

  // The state's name: also the class name the manager resolves it by.
  virtual std::string GetName() = 0;
  virtual void EnableState(bool flag) = 0;
  // One-time set-up; the manager calls it before anything else.
  virtual void Init() = 0;
  // Called on the state being left, before and after the new state is entered.
  virtual void PreEntryNewTransition(IState* newState) = 0;
  virtual void PostEntryNewTransition(IState* newState) = 0;
  // Called on the state being entered, before and after it is entered, with the list the
  // transition was requested with.
  virtual void PreTransition(IState* previousState, const Objs& objs) = 0;
  virtual void PostTransition(IState* previousState, const Objs& objs) = 0;
};

}  // namespace Tamsel::State
