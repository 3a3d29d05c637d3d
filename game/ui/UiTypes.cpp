#include "game/ui/UiTypes.h"

#include "game/ui/Menu.h"
#include "game/ui/UIManager.h"

void registerUiTypes(engine::TypeRegistry& r) {
  using namespace Tamsel::UI;
  Menu::reflect(r);
  NotifyingMenu::reflect(r);
  UIPageMenu::reflect(r);
  UIPopupMenu::reflect(r);
  MenuMap::reflect(r);
  UIManager::reflect(r);
}
