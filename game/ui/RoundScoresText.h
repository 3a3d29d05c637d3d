// The result popup's line of round scores: each round's pucks left on the player's side and on
// the AI's ("3-5   0-4"), in the order the rounds ended. It hears the score manager's round-end
// notice ([manager, player's score, AI's score]) and starts afresh when round 1 loads ([state,
// round number]). Joined from creation to destruction, so it fills while the popup is hidden.
#pragma once

#include "engine/ui/Label.h"
#include "game/core/RegisterEvent.h"

#include <string>
#include <utility>
#include <vector>

class RoundScoresText : public engine::Component {
 public:
  engine::Ref<engine::ui::Label> textBox;
  Tamsel::Events::RegisterEvent OnRoundComplete;
  Tamsel::Events::RegisterEvent OnRoundLoad;
  std::string separator = "   ";

  // Handler "RoundComplete": objs[1] and objs[2] are the player's and the AI's scores; a list
  // without both is ignored.
  void RoundComplete(const Objs& objs);
  // Handler "RoundLoad": objs[1] is the round number; round 1 clears the scores.
  void RoundLoad(const Objs& objs);

  const std::vector<std::pair<int, int>>& scores() const { return scores_; }

  void onCreate() override;
  void onDestroy() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  void show();
  std::vector<std::pair<int, int>> scores_;
};
