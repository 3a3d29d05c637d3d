// The result popup's headline: "won" or "lost" from the match's outcome flag. The popup's opening
// clip calls ShowResult: the complete and fail states announce the match's end before they set
// the flag, so it is read once the popup is on its way, not when the announcement arrives.
#pragma once

#include "engine/ui/Label.h"
#include "game/core/ValueObjects.h"

#include <string>

class MatchResultText : public engine::Component {
 public:
  engine::Ref<Tamsel::BoolObject> matchWon;
  engine::Ref<engine::ui::Label> textBox;
  std::string wonText = "YOU WIN", lostText = "YOU LOSE";

  void ShowResult();

  static void reflect(engine::TypeRegistry& r);
};
