/*
 * Puts text in a label and fires open and close triggers on an animator, with an optional timed
 * close. StartAnimation starts the timer when autoClose is set, and the timer's routine ends in
 * StopAnimation, the same path a manual close takes. The id of the pending routine is kept in
 * closing_, with 0 for none, so a new timer replaces the old one.
 */
#include "game/ui/ReusableTextReceiver.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/timing/ObjectPool.h"

namespace Tamsel::UI {

void ReusableTextReceiver::UpdateText(const std::string& text) {
  if (engine::ui::Label* label = textMesh.get()) label->text = text;
}

void ReusableTextReceiver::StartAnimation() {
  closed_ = false;
  if (engine::Animator* a = animator.get()) a->SetTrigger("Open");
  if (autoClose) StartEnumerator();
}

void ReusableTextReceiver::StopAnimation() {
  StopEnumerator();
  if (engine::Animator* a = animator.get()) a->SetTrigger("Close");
  closed_ = true;
}

engine::Routine ReusableTextReceiver::closeAfterWait() {
  co_await engine::WaitSeconds{closeTime};
  // Cleared before StopAnimation, whose StopEnumerator would otherwise stop the very routine that
  // is running this code.
  closing_ = 0;
  StopAnimation();
}

void ReusableTextReceiver::StartEnumerator() {
  // A repeated start drops the pending timer, so closeTime counts from the latest start.
  StopEnumerator();
  closing_ = startRoutine(closeAfterWait());
}

void ReusableTextReceiver::StopEnumerator() {
  if (closing_) stopRoutine(closing_);
  closing_ = 0;
}

void ReusableTextReceiver::onDisable() {
  // Cancels the timer only: no Close trigger is fired and closed_ keeps its value.
  StopEnumerator();
}

void ReusableTextReceiver::PutObjectToPool() {
  if (!putObjectToPool) return;
  Collections::ObjectPool::intance().PutSceneObject("MemorizeTimerText", sceneObject().name(),
                                                    &sceneObject());
}

void ReusableTextReceiver::reflect(engine::TypeRegistry& r) {
  using Self = ReusableTextReceiver;
  r.type<Self, engine::Component>("Tamsel.UI.ReusableTextReceiver")
      .field<&Self::textMesh>("textMesh")
      .field<&Self::animator>("animator")
      .field<&Self::putObjectToPool>("putObjectToPool")
      .field<&Self::autoClose>("autoClose")
      .field<&Self::closeTime>("closeTime")
      .property<&Self::isClosed>("isClosed")
      .operation<&Self::UpdateText>("UpdateText")
      .operation<&Self::StartAnimation>("StartAnimation")
      .operation<&Self::StopAnimation>("StopAnimation")
      .operation<&Self::PutObjectToPool>("PutObjectToPool");
}

}  // namespace Tamsel::UI
