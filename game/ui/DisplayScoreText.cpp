/*
 * Copies both scores from the score asset into their labels whenever the score event arrives. The
 * event is only a signal: the figures come from the asset, so it must hold the new score before
 * the event is raised.
 */
#include "game/ui/DisplayScoreText.h"

#include "engine/core/TypeBuilder.h"

void DisplayScoreText::ScoreChanged(const Objs&) {
  SOR_GameScore* score = gameScore.get();
  if (!score) return;
  // Each label is optional, and a missing one does not stop the other from being written.
  if (engine::ui::Label* l = playerText.get()) l->text = std::to_string(score->playerScore);
  if (engine::ui::Label* l = aiText.get()) l->text = std::to_string(score->aiScore);
}

// Listening is tied to being enabled, so score changes made while disabled are not written as they
// happen.
void DisplayScoreText::onEnable() {
  OnScoreChanged.Register(this, "ScoreChanged");
}

void DisplayScoreText::onDisable() {
  OnScoreChanged.Unregister();
}

void DisplayScoreText::reflect(engine::TypeRegistry& r) {
  r.type<DisplayScoreText, engine::Component>("DisplayScoreText")
      .field<&DisplayScoreText::playerText>("playerText")
      .field<&DisplayScoreText::aiText>("aiText")
      .field<&DisplayScoreText::levelText>("levelText")
      .field<&DisplayScoreText::gameScore>("gameScore")
      .field<&DisplayScoreText::OnScoreChanged>("OnScoreChanged")
      .handler<&DisplayScoreText::ScoreChanged>("ScoreChanged");
}
