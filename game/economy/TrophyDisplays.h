// The trophy displays: an arena's locked or unlocked look, the trophy bar and the picture of the
// current arena. Each reads the count from args[1] when it is an IntObject (the list a counter's
// reset sends), else from its own trophy count.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/RegisterEvent.h"
#include "game/core/ValueObjects.h"

#include <string>
#include <vector>

// args[1] as an IntObject's value, else `fallback`.
std::int32_t trophiesIn(const Objs& args, std::int32_t fallback);

class LevelTrophyController : public engine::Component {
 public:
  float trophyTarget = 0;  // trophies needed to unlock
  Tamsel::IntOption trophyCount;
  Tamsel::Events::RegisterEvent DoCheckState;
  engine::Ref<engine::Animator> animator;  // boolean "Locked"

  void CheckState(const Objs& args) { CheckState(trophiesIn(args, trophyCount.value())); }
  void CheckState(std::int32_t count);
  void Lock();
  void Unlock();

  void onEnable() override { DoCheckState.Register(this, "CheckState"); }
  void onDisable() override { DoCheckState.Unregister(); }

  static void reflect(engine::TypeRegistry& r);
};

class SliderTrophyController : public engine::Component {
 public:
  Tamsel::IntOption trophyCount;
  Tamsel::Events::RegisterEvent DoUpdate;
  engine::Ref<engine::ui::Slider> slider;

  void UpdateSlider(const Objs& args) { UpdateSlider(trophiesIn(args, trophyCount.value())); }
  void UpdateSlider(std::int32_t count);

  void onEnable() override { DoUpdate.Register(this, "UpdateSlider"); }
  void onDisable() override { DoUpdate.Unregister(); }

  static void reflect(engine::TypeRegistry& r);
};

class SelectLevelTrophyController : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> levelImage;
  std::vector<std::string> levelTrophies;  // one picture per arena
  std::int32_t distance = 0;               // trophies per arena
  engine::Ref<Tamsel::IntObject> trophyCount;
  std::int32_t increment = 0;  // added to the arena index
  Tamsel::Events::RegisterEvent DoUpdate;

  void UpdateImage(const Objs& args);
  // The picture of arena count ÷ distance + increment, the last one beyond the list.
  void UpdateImage(std::int32_t count);

  void onEnable() override { DoUpdate.Register(this, "UpdateImage"); }
  void onDisable() override { DoUpdate.Unregister(); }

  static void reflect(engine::TypeRegistry& r);
};
