/*
 * Turns an Escape press into at most one button click, in two steps of the same frame. In the
 * update each ready instance searches all instances for the same winner and marks itself only if
 * it is that winner; in the late update the marked one clicks. The instances need no shared state,
 * because they all apply the same rule to the same scene.
 */
#include "game/ui/BackKeyButton.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/ui/Menu.h"
#include "game/ui/UIManager.h"

#include <utility>

using Tamsel::UI::Menu;
using Tamsel::UI::UIManager;

engine::ui::Button* BackKeyButton::ready() const {
  auto* button = sceneObject().getComponent<engine::ui::Button>();
  if (!button || !button->enabled() || !button->isInteractable()) return nullptr;
  const Menu* menu = sceneObject().getComponentInParent<Menu>();
  if (!menu) return nullptr;
  // There may be several managers; it is enough that one of them has this menu as its current one.
  for (const UIManager* manager : engine::runtime().findAll<UIManager>()) {
    if (manager->currentMenu.get() == menu) return button;
  }
  return nullptr;
}

int BackKeyButton::sortingOrder() const {
  const auto* canvas = sceneObject().getComponentInParent<engine::ui::Canvas>();
  return canvas ? canvas->sortingOrder : 0;
}

void BackKeyButton::onUpdate() {
  chosen_ = false;
  if (!engine::input().keyDown(engine::Key::Escape) || !ready()) return;
  const BackKeyButton* best = nullptr;
  for (const BackKeyButton* candidate : engine::runtime().findAll<BackKeyButton>()) {
    // The strict comparison keeps the earlier candidate on equal sorting orders.
    if ((!best || candidate->sortingOrder() > best->sortingOrder()) && candidate->ready())
      best = candidate;
  }
  chosen_ = best == this;
}

void BackKeyButton::onLateUpdate() {
  // The mark is cleared as it is read, so it serves one click. Readiness is asked again because
  // the menu or button may have changed since the update.
  if (!std::exchange(chosen_, false)) return;
  if (engine::ui::Button* button = ready()) button->onClick.invoke();
}

void BackKeyButton::reflect(engine::TypeRegistry& r) {
  r.type<BackKeyButton, engine::Component>("BackKeyButton");
}
