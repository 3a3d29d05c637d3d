// The two score figures of a match, rewritten from the score asset on every score change.
#pragma once

#include "engine/ui/Label.h"
#include "game/core/RegisterEvent.h"
#include "game/match/SOR_GameScore.h"

class DisplayScoreText : public engine::Component {
 public:
  engine::Ref<engine::ui::Label> playerText, aiText;
  engine::Ref<engine::ui::Label> levelText;  // not written here
  engine::Ref<SOR_GameScore> gameScore;
  Tamsel::Events::RegisterEvent OnScoreChanged;

  // Arguments ignored: both figures are written, changed or not.
  void ScoreChanged(const Objs& = {});

  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeRegistry& r);
};
