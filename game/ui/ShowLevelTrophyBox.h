// The next-arena hint: "BoolTrue" (objs[0] the animator flag, objs[1] an optional IntObject of
// trophies) writes "See Next\nArena" just after an arena's start or "Close to\nArena N" just
// before the next one, and raises the flag that shows the box; in between, and in the last
// arena, nothing is shown.
#pragma once

#include "engine/ui/Label.h"
#include "game/core/ValueObjects.h"
#include "game/ui/SimpleAnimatorController.h"

class ShowLevelTrophyBox : public Tamsel::UI::SimpleAnimatorController {
 public:
  std::int32_t distance = 0;  // trophies per arena
  engine::Ref<Tamsel::IntObject> trophyCount;
  std::int32_t totalArenas = 0;
  engine::Ref<engine::ui::Label> textMesh;

  using SimpleAnimatorController::BoolTrue;
  void BoolTrue(const Objs& objs) override;
  void UpdateImage(std::int32_t count, const std::string& parameterKey);

  static void reflect(engine::TypeRegistry& r);
};
