/*
 * Announces a state's entry and registers the abstract base with the fields that states share.
 */
#include "game/core/BaseState.h"

#include "engine/core/TypeBuilder.h"

namespace Tamsel::State {

// onEnable passes an empty list, so handlers cannot count on arguments here.
void BaseState::InvokeStateEnter(const Objs& objs) {
  if (Events::EventObject* e = OnStateEnter.get()) e->Invoke(objs);
  OnStateEnterEvent.raise(objs);
}

void BaseState::reflect(engine::TypeRegistry& r) {
  r.type<BaseState, engine::Component>("Tamsel.State.BaseState")
      .abstract()
      .field<&BaseState::OnStateEnter>("OnStateEnter")
      .field<&BaseState::name>("name")
      .event<&BaseState::OnStateEnterEvent>("OnStateEnterEvent")
      .operation<&BaseState::EnableState>("EnableState");
}

}  // namespace Tamsel::State
