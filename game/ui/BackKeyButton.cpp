#include "game/ui/BackKeyButton.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/ui/Menu.h"
#include "game/ui/UIManager.h"

using Tamsel::UI::Menu;
using Tamsel::UI::UIManager;

engine::ui::Button* BackKeyButton::ready() const {
  auto* button = sceneObject().getComponent<engine::ui::Button>();
  if (!button || !button->enabled() || !button->isInteractable()) return nullptr;
  const Menu* menu = sceneObject().getComponentInParent<Menu>();
  if (!menu) return nullptr;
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
  if (!engine::input().keyDown(engine::Key::Escape)) return;
  engine::ui::Button* button = ready();
  if (!button) return;
  for (const BackKeyButton* other : engine::runtime().findAll<BackKeyButton>()) {
    if (other != this && other->sortingOrder() > sortingOrder() && other->ready()) return;
  }
  engine::input().takeKeyDown(engine::Key::Escape);
  button->onClick.invoke();
}

void BackKeyButton::reflect(engine::TypeRegistry& r) {
  r.type<BackKeyButton, engine::Component>("BackKeyButton");
}
