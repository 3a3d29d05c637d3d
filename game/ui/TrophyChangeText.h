// The result popup's trophy change: the trophies won or lost in this match, as the trophy total
// moved between the first round's load and the popup's opening clip ("ShowResult"), so a loss
// that the floor of zero cuts short shows what was really taken ("+40 T", "-5 T", "0 T").
#pragma once

#include "engine/ui/Label.h"
#include "game/core/RegisterEvent.h"
#include "game/core/ValueObjects.h"

#include <string>

class TrophyChangeText : public engine::Component {
 public:
  engine::Ref<Tamsel::IntObject> trophyCount;
  engine::Ref<engine::ui::Label> textBox;
  Tamsel::Events::RegisterEvent OnRoundLoad;  // [state, round number]
  std::string suffix = " T";

  // Handler "RoundLoad": round 1 takes the total the match starts from.
  void RoundLoad(const Objs& objs);
  void ShowResult();

  void onCreate() override;
  void onDestroy() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  std::int32_t atStart_ = 0;
};
