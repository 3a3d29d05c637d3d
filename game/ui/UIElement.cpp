/*
 * Opens and closes an element by setting one animator flag together with the playback speed for
 * that direction. Requests arrive through two records, and the completion methods pass the end of
 * each movement on to their listeners.
 */
#include "game/ui/UIElement.h"

#include "engine/core/TypeBuilder.h"

namespace Tamsel::UI {

void UIElement::Active(const Objs&) {
  if (engine::Animator* a = animator.get()) {
    // The speed belongs to the animator as a whole, so each direction sets its own; otherwise
    // opening would run at the speed of the last closing.
    a->speed = activePlaybackSpeed;
    a->SetBool("Open", true);
  }
}

void UIElement::Deactive(const Objs&) {
  if (engine::Animator* a = animator.get()) {
    a->speed = deactivePlaybackSpeed;
    a->SetBool("Open", false);
  }
}

// Joined while enabled, not from creation to destruction as the text labels are, so a disabled
// element does not receive these requests.
void UIElement::onEnable() {
  OnActive.Register(this, "Active");
  OnDeactive.Register(this, "Deactive");
}

void UIElement::onDisable() {
  OnActive.Unregister();
  OnDeactive.Unregister();
}

void UIElement::reflect(engine::TypeRegistry& r) {
  r.type<UIElement, engine::Component>("Tamsel.UI.UIElement")
      .field<&UIElement::activePlaybackSpeed>("activePlaybackSpeed")
      .field<&UIElement::deactivePlaybackSpeed>("deactivePlaybackSpeed")
      .field<&UIElement::OnActive>("OnActive")
      .field<&UIElement::OnDeactive>("OnDeactive")
      .field<&UIElement::animator>("animator")
      .event<&UIElement::OnActiveComplete>("OnActiveComplete")
      .event<&UIElement::OnDeactiveComplete>("OnDeactiveComplete")
      .handler<&UIElement::Active>("Active")
      .handler<&UIElement::Deactive>("Deactive")
      .operation<&UIElement::DoActiveComplete>("DoActiveComplete")
      .operation<&UIElement::DoDeactiveComplete>("DoDeactiveComplete");
}

}  // namespace Tamsel::UI
