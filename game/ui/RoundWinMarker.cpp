/*
 * Raises an animator flag when a round result matches a marker's side and, for crowns, its win
 * count. The base class listens while enabled and owns the flag; the derived classes decide when
 * to call Active. Neither UpdateAnim clears the flag, so lowering it takes a call to Deactive.
 */
#include "game/ui/RoundWinMarker.h"

#include "engine/core/TypeBuilder.h"

void RoundWinMarker::Active() {
  if (engine::Animator* a = animator.get()) a->SetBool("Open", true);
}

void RoundWinMarker::Deactive() {
  if (engine::Animator* a = animator.get()) a->SetBool("Open", false);
}

void RoundWinMarker::onEnable() {
  OnUpdate.Register(this, "UpdateAnim");
}

void RoundWinMarker::onDisable() {
  OnUpdate.Unregister();
}

void UICrownController::UpdateAnim(const Objs& objs) {
  // The count has to equal the target: with roundTarget 2 the second win lights the crown, while
  // the first and third do nothing.
  if (objs.get<bool>(2).has_value() && wonBy(objs) && objs.get<std::int32_t>(3) == roundTarget)
    Active();
}

void UIPlayerTagController::UpdateAnim(const Objs& objs) {
  // With isUser false, a false at objs[2] is the match, as it means the other side won.
  if (objs.get<bool>(2).has_value() && wonBy(objs)) Active();
}

void RoundWinMarker::reflect(engine::TypeRegistry& r) {
  r.type<RoundWinMarker, engine::Component>("RoundWinMarker")
      .abstract()
      .field<&RoundWinMarker::isUser>("isUser")
      .field<&RoundWinMarker::OnUpdate>("OnUpdate")
      .field<&RoundWinMarker::animator>("animator")
      .event<&RoundWinMarker::OnActiveComplete>("OnActiveComplete")
      .handler<&RoundWinMarker::UpdateAnim>("UpdateAnim")
      .operation<&RoundWinMarker::Active>("Active")
      .operation<&RoundWinMarker::Deactive>("Deactive")
      .operation<&RoundWinMarker::ActiveComplete>("ActiveComplete");
}

void UICrownController::reflect(engine::TypeRegistry& r) {
  r.type<UICrownController, RoundWinMarker>("UICrownController")
      .field<&UICrownController::roundTarget>("roundTarget");
}

void UIPlayerTagController::reflect(engine::TypeRegistry& r) {
  r.type<UIPlayerTagController, RoundWinMarker>("UIPlayerTagController");
}
