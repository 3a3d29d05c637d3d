#pragma once

#include "game/core/EventObject.h"
#include "game/core/ScriptableBases.h"

// The score of the running round: the pucks lying in each half, always adding up to ten.
class SOR_GameScore : public ReadOnlySO {
 public:
  static constexpr int kPucks = 10;

  engine::Ref<Tamsel::Events::EventObject> OnScoreChanged;
  std::int32_t playerScore = 0;
  std::int32_t aiScore = 0;

  void ChangePlayerScore(std::int32_t playerScore);
  void ChangeAiScore(std::int32_t aiScore);

  static void reflect(engine::TypeRegistry& r);
};
