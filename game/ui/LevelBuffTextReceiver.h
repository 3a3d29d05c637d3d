// Labels of a buff: its level ("UpdateText" reads args[1] as the LevelBuffData), with a suffix
// at the cap; and its total bonus as a percentage, hidden with no bonus and at the cap.
#pragma once

#include "game/core/ValueObjects.h"
#include "game/economy/LevelBuff.h"
#include "game/ui/TextFloatUpdater.h"
#include "game/ui/TextIntUpdater.h"

class LevelBuffTextReceiver : public Tamsel::UI::TextIntUpdater {
 public:
  engine::Ref<LevelBuff> levelBuff;
  std::string maxLevelSuffix;

  using TextIntUpdater::UpdateText;
  void UpdateText(const Objs& objs) override;
  void UpdateText(std::int32_t value) override;

  static void reflect(engine::TypeRegistry& r);
};

class LevelBuffBonusTextReceiver : public Tamsel::UI::TextFloatUpdater {
 public:
  engine::Ref<Tamsel::IntObject> maxLevel;
  std::int32_t currLevel = 0;  // the level last seen

  using TextFloatUpdater::UpdateText;
  void UpdateText(const Objs& objs) override;
  void UpdateText(float value) override;

  static void reflect(engine::TypeRegistry& r);
};
