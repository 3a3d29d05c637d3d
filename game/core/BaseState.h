// The base of every state component: announces its entry each time it is enabled.
//
// A concrete state follows one pattern: Init sets `name` to its class name; onEnable first calls
// BaseState::onEnable (the enter events), then registers its RegisterEvent records with itself
// and a handler name; onDisable unregisters them; each handler asks its manager for a fixed
// transition with the list it received; PreEntryNewTransition calls the manager's
// DisableCurrentState(this), so a state that is left disables itself.
#pragma once

#include "engine/core/Component.h"
#include "game/core/EventObject.h"
#include "game/core/IState.h"

#include <string>

namespace Tamsel::State {

class BaseState : public engine::Component, public IState {
 public:
  engine::Ref<Events::EventObject> OnStateEnter;  // may be empty
  Events::EventAction OnStateEnterEvent;
  // The state's name, set by each concrete state in Init. Hides Object::name() on purpose: the
  // state machine addresses states by this name, never by their object's name.
  std::string name;

  void EnableState(bool flag) override { setEnabled(flag); }
  std::string GetName() override { return name; }
  void onEnable() override { InvokeStateEnter(Objs{}); }
  void Init() override = 0;
  void PostEntryNewTransition(IState* /*newState*/) override {}
  void PostTransition(IState* /*previousState*/, const Objs& /*objs*/) override {}
  void PreEntryNewTransition(IState* /*newState*/) override {}
  void PreTransition(IState* /*previousState*/, const Objs& /*objs*/) override {}

  static void reflect(engine::TypeRegistry& r);

 protected:
  // Raises OnStateEnter's OnResponse (when set), then OnStateEnterEvent, both with `objs`.
  virtual void InvokeStateEnter(const Objs& objs);
};

}  // namespace Tamsel::State
