/*
 * Puts a message into a label and drives an animator flag that shows and hides it. Label and
 * animator are checked separately, so with one of them unset the other is still updated.
 */
#include "game/ui/Toast.h"

#include "engine/core/TypeBuilder.h"

namespace Tamsel::UI {

void Toast::onCreate() {
  DoShowToast.Register(this, "ShowToast");
}

void Toast::onDestroy() {
  DoShowToast.Unregister();
}

void Toast::ShowToast(const Objs& objs) {
  // Without a text at position 1 neither the label nor the flag changes.
  if (auto msg = objs.get<std::string>(1)) ShowToast(*msg);
}

void Toast::ShowToast(const std::string& msg) {
  if (engine::ui::Label* label = textUI.get()) label->text = msg;
  if (engine::Animator* a = animator.get()) a->SetBool("showToast", true);
}

// Lowers the flag alone; the label keeps the last message until the next ShowToast replaces it.
void Toast::HideToast() {
  if (engine::Animator* a = animator.get()) a->SetBool("showToast", false);
}

void Toast::reflect(engine::TypeRegistry& r) {
  using ByList = void (Toast::*)(const Objs&);
  using ByText = void (Toast::*)(const std::string&);
  r.type<Toast, engine::Component>("Tamsel.UI.Toast")
      .field<&Toast::textUI>("textUI")
      .field<&Toast::animator>("animator")
      .field<&Toast::DoShowToast>("DoShowToast")
      .handler<static_cast<ByList>(&Toast::ShowToast)>("ShowToast")
      .operation<static_cast<ByText>(&Toast::ShowToast)>("ShowToast")
      .operation<&Toast::HideToast>("HideToast");
}

}  // namespace Tamsel::UI
