/*
 * Turns events and direct calls into flag and trigger changes on one animator, and turns start and
 * completion calls into events. Event handlers take the parameter name from the argument list and
 * pass it to the overload taking a string, which is where the animator is touched. Registration
 * follows enabling, so a disabled component has left all three events, while direct calls still
 * reach the animator.
 */
#include "game/ui/SimpleAnimatorController.h"

#include "engine/core/TypeBuilder.h"

namespace Tamsel::UI {

void SimpleAnimatorController::onEnable() {
  // These strings match the handler names given in reflect and have to change together with them.
  DoBoolTrue.Register(this, "BoolTrue");
  DoBoolFalse.Register(this, "BoolFalse");
  DoTrigger.Register(this, "Trigger");
}

void SimpleAnimatorController::onDisable() {
  DoBoolTrue.Unregister();
  DoBoolFalse.Unregister();
  DoTrigger.Unregister();
}

void SimpleAnimatorController::BoolTrue(const Objs& objs) {
  // A first argument that is missing or not a string leaves the animator alone. The string
  // overload is virtual, so a subclass that overrides it also receives the event calls.
  if (auto key = objs.get<std::string>(0)) BoolTrue(*key);
}
void SimpleAnimatorController::BoolTrue(const std::string& parameterKey) {
  if (engine::Animator* a = animator.get()) a->SetBool(parameterKey, true);
}
void SimpleAnimatorController::BoolFalse(const Objs& objs) {
  if (auto key = objs.get<std::string>(0)) BoolFalse(*key);
}
void SimpleAnimatorController::BoolFalse(const std::string& parameterKey) {
  if (engine::Animator* a = animator.get()) a->SetBool(parameterKey, false);
}
void SimpleAnimatorController::Trigger(const Objs& objs) {
  if (auto key = objs.get<std::string>(0)) Trigger(*key);
}
void SimpleAnimatorController::Trigger(const std::string& parameterKey) {
  if (engine::Animator* a = animator.get()) a->SetTrigger(parameterKey);
}

void SimpleAnimatorController::DoStart() {
  if (Events::EventObject* e = OnStart.get()) e->Invoke(Objs{this});
}

void SimpleAnimatorController::DoCompleted() {
  OnCompleteEvent.raise(Objs{});
  // The list is empty here, so unlike with DoStart a listener is not told which controller
  // finished.
  if (Events::EventObject* e = OnComplete.get()) e->Invoke(Objs{});
}

void SimpleAnimatorController::reflect(engine::TypeRegistry& r) {
  using Self = SimpleAnimatorController;
  using ByList = void (Self::*)(const Objs&);
  using ByKey = void (Self::*)(const std::string&);
  // BoolTrue, BoolFalse and Trigger are each registered twice, as a handler taking an argument
  // list and as an operation taking the key; the casts choose the overload.
  r.type<Self, engine::Component>("Tamsel.UI.SimpleAnimatorController")
      .field<&Self::OnStart>("OnStart")
      .field<&Self::OnComplete>("OnComplete")
      .field<&Self::DoBoolTrue>("DoBoolTrue")
      .field<&Self::DoBoolFalse>("DoBoolFalse")
      .field<&Self::DoTrigger>("DoTrigger")
      .field<&Self::animator>("animator")
      .event<&Self::OnCompleteEvent>("OnCompleteEvent")
      .handler<static_cast<ByList>(&Self::BoolTrue)>("BoolTrue")
      .handler<static_cast<ByList>(&Self::BoolFalse)>("BoolFalse")
      .handler<static_cast<ByList>(&Self::Trigger)>("Trigger")
      .operation<static_cast<ByKey>(&Self::BoolTrue)>("BoolTrue")
      .operation<static_cast<ByKey>(&Self::BoolFalse)>("BoolFalse")
      .operation<static_cast<ByKey>(&Self::Trigger)>("Trigger")
      .operation<&Self::DoStart>("DoStart")
      .operation<&Self::DoCompleted>("DoCompleted");
}

}  // namespace Tamsel::UI
