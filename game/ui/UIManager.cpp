/*
 * Registers a scene's menus by name, opens one at start and then sends each switch through the
 * menu that is current. The record is joined on enabling, so a request can arrive before onStart
 * has filled menuMap; an empty map marks that state and the name is kept for later. Faults in the
 * menu list or in a requested name are logged, not thrown.
 */
#include "game/ui/UIManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/persistence/SaveUtility.h"

#include <spdlog/spdlog.h>

namespace Tamsel::UI {

using Utility::SaveUtility;

void UIManager::onStart() {
  if (doFirstTimeLoad) {
    bool flag = false;
    // A successful load means that an earlier launch left the record, so this is not the first
    // one. The loaded value itself is not used.
    doFirstTimeLoad = !SaveUtility::LoadFromBinaryFormatter(saveFile, flag);
  }
  menuMap.clear();
  Menu* first = nullptr;
  for (std::size_t i = 0; i < menus.size(); ++i) {
    MenuMap& entry = menus[i];
    Menu* menu = entry.menuObject.get();
    // A configuration fault stops the start: later menus are not registered, nothing opens.
    if (!menu) {
      spdlog::error("UIManager '{}': menus[{}] names no menu", sceneObject().name(), i);
      return;
    }
    menu->InitParameter();
    // emplace refuses a name already present, so the earlier menu keeps it and the start stops
    // here.
    if (!menuMap.emplace(menu->MenuName(), menu).second) {
      spdlog::error("UIManager '{}': two menus are named '{}'", sceneObject().name(),
                    menu->MenuName());
      return;
    }
    // When several entries are marked isStart, the last one wins; the same holds for isFirst on a
    // first launch.
    if (entry.isStart) currentMenu = menu;
    if (doFirstTimeLoad && entry.isFirst) {
      entry.isFirst = false;
      first = menu;
    }
  }
  // A start menu is required even when a first menu or an earlier request would replace it;
  // without one, the launch is not recorded either.
  if (!currentMenu) return;
  if (doFirstTimeLoad) {
    if (first) currentMenu = first;
    SaveUtility::SaveAsBinaryFormatter(true, saveFile);
  }
  // A menu asked for before the start (by a component's creation) opens instead.
  if (!openAtStart_.empty()) {
    // An unknown name is logged by find, and the menu chosen above opens after all.
    if (Menu* asked = find(openAtStart_)) currentMenu = asked;
    openAtStart_.clear();
  }
  currentMenu->Open(nullptr);
}

void UIManager::onEnable() {
  DoOpenMenu.Register(this, "OpenMenu");
}

void UIManager::onDisable() {
  DoOpenMenu.Unregister();
}

// Logs the failure itself, so callers need only test for null. A registered menu whose reference
// has become empty counts as not found too.
Menu* UIManager::find(const std::string& name) const {
  auto it = menuMap.find(name);
  Menu* menu = it == menuMap.end() ? nullptr : it->second.get();
  if (!menu) spdlog::error("UIManager '{}': no menu named '{}'", sceneObject().name(), name);
  return menu;
}

void UIManager::OpenMenu(const Objs& objs) {
  if (auto name = objs.get<std::string>(0)) {
    OpenMenu(*name);
  } else {
    spdlog::error("UIManager '{}': OpenMenu wants the menu name as its first argument",
                  sceneObject().name());
  }
}

void UIManager::OpenMenu(const std::string& name) {
  // No menus are registered yet, so the name is kept for onStart. A later request replaces it:
  // "Shop" followed by "Play" opens "Play".
  if (menuMap.empty()) {
    openAtStart_ = name;
    return;
  }
  Menu* target = find(name);
  Menu* current = currentMenu.get();
  if (!target || !current) return;
  // Assigned after the switch returns, so it overrides any switch nested in an open notice.
  Menu* next = current->OpenNew(target);
  currentMenu = next;
}

// The menu must already be registered, because the transition is set on the menu itself; unlike
// OpenMenu, a call before onStart is not kept.
void UIManager::openWith(TransitionTypes transition, const std::string& name) {
  Menu* target = find(name);
  if (!target) return;
  // Has to come before OpenMenu, which switches with whatever triggers the menus hold at that
  // moment.
  Menu::SetParameter(transitionName(transition), target);
  OpenMenu(name);
}

void UIManager::OpenMenuWithDefaultTransition(const std::string& name) {
  openWith(TransitionTypes::Default, name);
}
void UIManager::OpenMenuWithPopupTransition(const std::string& name) {
  openWith(TransitionTypes::Popup, name);
}
void UIManager::OpenMenuWithFadeTransition(const std::string& name) {
  openWith(TransitionTypes::Fade, name);
}
void UIManager::OpenMenuWithFlowTransition(const std::string& name) {
  openWith(TransitionTypes::Flow, name);
}
void UIManager::OpenMenuWithDisappearTransition(const std::string& name) {
  openWith(TransitionTypes::Disappear, name);
}

// Reaches the current menu alone; the others keep their speed.
void UIManager::SetAnimationSpeed(float speedValue) {
  if (Menu* m = currentMenu.get()) m->SetAnimationSpeed(speedValue);
}

void MenuMap::reflect(engine::TypeRegistry& r) {
  r.type<MenuMap>("Tamsel.UI.MenuMap")
      .field<&MenuMap::menuObject>("menuObject")
      .field<&MenuMap::isStart>("isStart")
      .field<&MenuMap::isFirst>("isFirst");
}

void UIManager::reflect(engine::TypeRegistry& r) {
  using OpenByName = void (UIManager::*)(const std::string&);
  using OpenByList = void (UIManager::*)(const Objs&);
  r.type<UIManager, engine::Component>("Tamsel.UI.UIManager")
      .field<&UIManager::doFirstTimeLoad>("doFirstTimeLoad")
      .field<&UIManager::saveFile>("saveFile")
      .field<&UIManager::menus>("menus")
      .field<&UIManager::DoOpenMenu>("DoOpenMenu")
      .handler<static_cast<OpenByList>(&UIManager::OpenMenu)>("OpenMenu")
      .operation<static_cast<OpenByName>(&UIManager::OpenMenu)>("OpenMenu")
      .operation<&UIManager::OpenMenuWithDefaultTransition>("OpenMenuWithDefaultTransition")
      .operation<&UIManager::OpenMenuWithPopupTransition>("OpenMenuWithPopupTransition")
      .operation<&UIManager::OpenMenuWithFadeTransition>("OpenMenuWithFadeTransition")
      .operation<&UIManager::OpenMenuWithFlowTransition>("OpenMenuWithFlowTransition")
      .operation<&UIManager::OpenMenuWithDisappearTransition>("OpenMenuWithDisappearTransition")
      .operation<&UIManager::SetAnimationSpeed>("SetAnimationSpeed");
}

}  // namespace Tamsel::UI
