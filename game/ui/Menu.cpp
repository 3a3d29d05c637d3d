/*
 * Opens, closes and switches menus by firing animator triggers and keeping an open flag. Opening
 * runs through Activate, which shows the panel, fires the in trigger and hands the header to
 * OpenNew; closing runs through Activate(false). Pages and popups add notices carrying the menu's
 * name after each of the two. The trigger names start empty: InitParameter or SetParameter fills
 * them, and Activate fires whatever they hold at that time.
 */
#include "game/ui/Menu.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

namespace Tamsel::UI {

const char* transitionName(TransitionTypes t) {
  switch (t) {
    case TransitionTypes::Popup:
      return "Popup";
    case TransitionTypes::Fade:
      return "Fade";
    case TransitionTypes::Flow:
      return "Flow";
    case TransitionTypes::Disappear:
      return "Disappear";
    // Leaves the switch, so Default shares the final return with a value outside the enumeration.
    case TransitionTypes::Default:
      break;
  }
  return "Default";
}

const std::string& Menu::MenuName() const {
  // The name is the scene object's own, so renaming that object changes what the open and close
  // notices carry.
  return sceneObject().name();
}

void Menu::InitParameter() {
  SetParameter(transitionName(defaultTransition));
}

void Menu::SetParameter(const std::string& parameterValue, Menu* menu) {
  if (!menu) return;
  menu->openParameter = parameterValue + " IN";
  menu->closedParameter = parameterValue + " OUT";
}

void Menu::SetAnimationSpeed(float speedValue) {
  if (engine::Animator* a = _animator.get()) a->speed = speedValue;
}

void Menu::fire(const std::string& trigger) {
  if (engine::Animator* a = _animator.get()) a->SetTrigger(trigger);
}

void Menu::Activate(bool value) {
  isActive = value;
  if (!value) {
    fire(closedParameter);
    return;
  }
  sceneObject().setActive(true);
  fire(openParameter);
  if (Menu* h = header.get()) OpenNew(h);
}

void Menu::Open(Menu* parentMenu) {
  Activate(true);
  // Assigned after Activate, so a header opened during Activate still sees the previous parent.
  parent = parentMenu;
  if (parentMenu) {
    // Only the parent's header closes; the parent itself stays open beneath this menu.
    if (Menu* h = parentMenu->header.get()) h->Close();
  }
}

void Menu::Close() {
  Activate(false);
}

void NotifyingMenu::notify(engine::Ref<Events::EventObject>& asset, Events::EventAction& event) {
  // The asset is invoked before the event is raised. An unset asset skips only its own half.
  if (Events::EventObject* e = asset.get()) e->Invoke(MenuName());
  event.raise(Objs{MenuName()});
}

void NotifyingMenu::Close() {
  Activate(false);
  notify(OnClose, OnCloseEvent);
}

void UIPageMenu::Open(Menu* parentMenu) {
  // Without this check a second Open would close the given parent and repeat the trigger and the
  // notices.
  if (isActive) return;
  if (parentMenu) parentMenu->Close();
  parent = nullptr;
  Activate(true);
  notify(OnOpen, OnOpenEvent);
}

Menu* UIPageMenu::OpenNew(Menu* next) {
  if (next) next->Open(this);
  return next;
}

void UIPopupMenu::Open(Menu* parentMenu) {
  if (isActive) return;
  Menu::Open(parentMenu);
  _parent = parentMenu;
  notify(OnOpen, OnOpenEvent);
}

Menu* UIPopupMenu::OpenNew(Menu* next) {
  Close();
  // Opened with a null parent, since this popup has just closed and no menu lies underneath to be
  // passed on.
  if (!_parent && next) next->Open(nullptr);
  return next;
}

void Menu::reflect(engine::TypeRegistry& r) {
  // The numbers repeat the enumerators' values in the header and have to change with them.
  r.enumeration<MenuTypes>("Tamsel.UI.MenuTypes", {{"Page", 0}, {"Popup", 1}});
  r.enumeration<TransitionTypes>(
      "Tamsel.UI.TransitionTypes",
      {{"Default", 0}, {"Popup", 1}, {"Fade", 2}, {"Flow", 3}, {"Disappear", 4}});
  using SetOwn = void (Menu::*)(const std::string&);
  r.type<Menu, engine::Component>("Tamsel.UI.Menu")
      .abstract()
      .field<&Menu::defaultTransition>("defaultTransition")
      .field<&Menu::header>("header")
      .field<&Menu::_animator>("_animator")
      .operation<&Menu::Close>("Close")
      .operation<static_cast<SetOwn>(&Menu::SetParameter)>("SetParameter")
      .operation<&Menu::SetAnimationSpeed>("SetAnimationSpeed");
}

void NotifyingMenu::reflect(engine::TypeRegistry& r) {
  r.type<NotifyingMenu, Menu>("Tamsel.UI.NotifyingMenu")
      .abstract()
      .field<&NotifyingMenu::OnOpen>("OnOpen")
      .field<&NotifyingMenu::OnClose>("OnClose")
      .event<&NotifyingMenu::OnOpenEvent>("OnOpenEvent")
      .event<&NotifyingMenu::OnCloseEvent>("OnCloseEvent");
}

void UIPageMenu::reflect(engine::TypeRegistry& r) {
  r.type<UIPageMenu, NotifyingMenu>("Tamsel.UI.UIPageMenu");
}

void UIPopupMenu::reflect(engine::TypeRegistry& r) {
  r.type<UIPopupMenu, NotifyingMenu>("Tamsel.UI.UIPopupMenu");
}

}  // namespace Tamsel::UI
