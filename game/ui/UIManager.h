// Knows the menus of one scene by name, remembers the current one and switches from it to a
// requested one ("OpenMenu", or the public operations bound to buttons). On the very first
// launch it can open a special first menu instead of the start menu.
#pragma once

#include "engine/core/Component.h"
#include "game/core/RegisterEvent.h"
#include "game/ui/Menu.h"

#include <map>
#include <string>
#include <vector>

namespace Tamsel::UI {

struct MenuMap {
  engine::Ref<Menu> menuObject;
  bool isStart = false;  // opened at start
  bool isFirst = false;  // opened at start on the first launch instead

  static void reflect(engine::TypeRegistry& r);
};

class UIManager : public engine::Component {
 public:
  bool doFirstTimeLoad = false;
  std::string saveFile = "menuMapInfo";  // the first-launch flag record; its existence counts
  std::vector<MenuMap> menus;
  Events::RegisterEvent DoOpenMenu;
  engine::Ref<Menu> currentMenu;
  std::map<std::string, engine::Ref<Menu>> menuMap;

  // Handler "OpenMenu": objs[0] is the menu name.
  void OpenMenu(const Objs& objs);
  // Switches with the menus' present triggers. An unknown name changes nothing.
  void OpenMenu(const std::string& name);
  // Set the named menu's triggers to a transition (kept for its later switches), then switch.
  void OpenMenuWithDefaultTransition(const std::string& name);
  void OpenMenuWithPopupTransition(const std::string& name);
  void OpenMenuWithFadeTransition(const std::string& name);
  void OpenMenuWithFlowTransition(const std::string& name);
  void OpenMenuWithDisappearTransition(const std::string& name);
  void SetAnimationSpeed(float speedValue);

  void onStart() override;
  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  void openWith(TransitionTypes transition, const std::string& name);
  Menu* find(const std::string& name) const;
  std::string openAtStart_;  // the last menu asked for before the start
};

}  // namespace Tamsel::UI
