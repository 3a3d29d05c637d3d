/*
 * Takes the puck count of either half and gives the other half the remainder of kPucks, so 3 on
 * one side makes 7 on the other. Both fields are written before OnScoreChanged, so listeners read
 * a matching pair.
 */
#include "game/match/SOR_GameScore.h"

#include "engine/core/TypeBuilder.h"

void SOR_GameScore::ChangePlayerScore(std::int32_t player) {
  playerScore = player;
  aiScore = kPucks - player;
  if (OnScoreChanged) OnScoreChanged->Invoke(Objs{});
}

void SOR_GameScore::ChangeAiScore(std::int32_t ai) {
  playerScore = kPucks - ai;
  aiScore = ai;
  if (OnScoreChanged) OnScoreChanged->Invoke(Objs{});
}

void SOR_GameScore::reflect(engine::TypeRegistry& r) {
  r.type<SOR_GameScore, ReadOnlySO>("SOR_GameScore")
      .field<&SOR_GameScore::OnScoreChanged>("OnScoreChanged")
      .field<&SOR_GameScore::playerScore>("playerScore")
      .field<&SOR_GameScore::aiScore>("aiScore");
}
