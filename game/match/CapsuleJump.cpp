/*
 * Makes a figure hop by tween, driven by the round start and by score changes. Both events end in
 * startJumping or stopJumping, which share isRunning as the record of whether the hop is on. Each
 * of them cancels the object's tweens before starting its own, so the hop and the return never
 * pull at the figure together.
 */
#include "game/match/CapsuleJump.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

void CapsuleJump::onEnable() {
  OnScoreChanged.Register(this, "ScoreChanged");
  OnRoundStart.Register(this, "RoundStart");
  // Taken at each enabling, so the figure must be at rest by then.
  startPos = transform().localPosition();
}

void CapsuleJump::onDisable() {
  OnScoreChanged.Unregister();
  OnRoundStart.Unregister();
  if (!isRunning) return;
  isRunning = false;
  // Cancelled before the position is set, or the tween could move the figure away again.
  engine::Tweens::current().cancelAll(sceneObject());
  transform().setLocalPosition(startPos);
}

void CapsuleJump::RoundStart(const Objs&) {
  // Nothing in this class clears the flag, so after the first round start score changes keep
  // taking effect.
  gameStarted = true;
  startJumping();
}

void CapsuleJump::ScoreChanged(const Objs&) {
  if (!gameStarted || !score) return;
  const std::int32_t pucks = isSupportingAI ? score->aiScore : score->playerScore;
  // With 6 pucks left the figure jumps, with 7 it stops.
  if (pucks > kMostPucksToCheer) {
    stopJumping();
  } else {
    startJumping();
  }
}

void CapsuleJump::startJumping() {
  // Already jumping: a second jump from mid-air would lift the figure higher every round.
  if (isRunning) return;
  isRunning = true;
  engine::Tweens& tweens = engine::Tweens::current();
  tweens.cancelAll(sceneObject());  // a return still under way
  // Measured from the rest position, not the current one: a figure caught halfway back still aims
  // for the same top.
  toPos = startPos + engine::Vec3::up() * jumpDistance;
  tweens.moveY(transform(), toPos.y, duration,
               {.delay = delay, .ease = easeType, .pingPong = true});
}

void CapsuleJump::stopJumping() {
  // Cleared so that a later drop to six pucks or fewer can start the hop again.
  isRunning = false;
  engine::Tweens& tweens = engine::Tweens::current();
  tweens.cancelAll(sceneObject());
  tweens.move(transform(), startPos, kReturnTime);
}

void CapsuleJump::reflect(engine::TypeRegistry& r) {
  using Self = CapsuleJump;
  r.type<Self, engine::Component>("CapsuleJump")
      .field<&Self::OnScoreChanged>("OnScoreChanged")
      .field<&Self::OnRoundStart>("OnRoundStart")
      .field<&Self::score>("score")
      .field<&Self::toPos>("toPos")
      .field<&Self::jumpDistance>("jumpDistance")
      .field<&Self::delay>("delay")
      .field<&Self::duration>("duration")
      .field<&Self::easeType>("easeType")
      .field<&Self::isSupportingAI>("isSupportingAI")
      .field<&Self::isRunning>("isRunning")
      .field<&Self::gameStarted>("gameStarted")
      .field<&Self::startPos>("startPos")
      .handler<&Self::ScoreChanged>("ScoreChanged")
      .handler<&Self::RoundStart>("RoundStart");
}
