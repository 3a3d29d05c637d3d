#pragma once

#include "engine/animation/Tween.h"
#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "game/core/RegisterEvent.h"
#include "game/match/SOR_GameScore.h"

// A spectator figure that jumps up and down while its side is doing well: from the round start
// for as long as its side has at most six pucks to clear.
//
// Positions are local, as the tweens move the local position; for a figure at the top of its
// scene they are world positions too.
class CapsuleJump : public engine::Component {
 public:
  static constexpr std::int32_t kMostPucksToCheer = 6;
  static constexpr float kReturnTime = 0.5f;  // seconds back to rest

  Tamsel::Events::RegisterEvent OnScoreChanged;
  Tamsel::Events::RegisterEvent OnRoundStart;
  engine::Ref<SOR_GameScore> score;
  engine::Vec3 toPos;  // top of the jump
  float jumpDistance = 0.7f;
  float delay = 0;        // before the jumping starts, seconds
  float duration = 0.3f;  // one way up or down, seconds
  engine::Ease easeType = engine::Ease::Linear;
  bool isSupportingAI = false;
  bool isRunning = false;
  bool gameStarted = false;
  engine::Vec3 startPos;  // rest position

  // Links and records the rest position.
  void onEnable() override;
  // Unlinks and puts a jumping figure back at rest, so that the rest position stays the same.
  void onDisable() override;

  void RoundStart(const Objs& objs);
  void ScoreChanged(const Objs& objs);

  static void reflect(engine::TypeRegistry& r);

 private:
  void startJumping();
  void stopJumping();
};
