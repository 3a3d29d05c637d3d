// Takes the player to the upgrade page once per installation, when the match count reaches the
// target exactly ("UpdateScroll"); the flag is saved as "moveToUpdateScreen".
#pragma once

#include "engine/core/Component.h"
#include "game/core/RegisterEvent.h"
#include "game/core/ValueObjects.h"
#include "game/ui/UIManager.h"

#include <string>

class MoveToUpgradeScreen : public engine::Component {
 public:
  float speed = 0;  // carried, not used
  engine::Ref<Tamsel::UI::UIManager> uiManager;
  std::string upgradeMenu = "Upgrades";  // the page opened
  engine::Ref<Tamsel::IntObject> matchCount;
  std::int32_t targetCount = 0;
  Tamsel::Events::RegisterEvent DoUpdate;
  bool doOnce = true;

  void onCreate() override;
  void onEnable() override { DoUpdate.Register(this, "UpdateScroll"); }
  void onDisable() override { DoUpdate.Unregister(); }

  void UpdateScroll();
  void UpdateScroll(const Objs&) { UpdateScroll(); }

  static void reflect(engine::TypeRegistry& r);
};
