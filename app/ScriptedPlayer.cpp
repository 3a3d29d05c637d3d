#include "app/ScriptedPlayer.h"

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/routing/PointerRouter.h"
#include "game/match/SOR_PuckPosTracker.h"
#include "game/match/SOR_SelectedPuckData.h"
#include "game/match/UserPuckController.h"

#include <algorithm>
#include <cmath>

namespace {

// Board geometry the player sees: the gap in the middle wall and the launch area in front of the
// player's band.
constexpr engine::Vec3 kGap{0, 0, 0};
constexpr float kHoldZ = -2.8f;        // the front of the launch area, just behind the band
constexpr float kMaxHoldDepth = 0.3f;  // deeper in the launch area is a stronger shot
constexpr float kMaxHoldX = 0.9f;
constexpr float kPull = 0.7f;  // beyond the control's aim threshold, within the board

float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

}  // namespace

ScriptedPlayer::ScriptedPlayer(engine::Runtime& runtime, engine::ScriptedPointer& pointer,
                               float skill, std::uint64_t seed)
    : rt_(runtime), pointer_(pointer), skill_(std::clamp(skill, 0.f, 1.f)), random_(seed) {}

float ScriptedPlayer::uniform(float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(random_);
}

float ScriptedPlayer::gaussian(float sigma) {
  return std::normal_distribution<float>(0.f, sigma)(random_);
}

UserPuckController* ScriptedPlayer::control() {
  if (!control_) control_ = rt_.findFirst<UserPuckController>();
  UserPuckController* c = control_.get();
  return c && c->isActiveAndEnabled() && c->startListening ? c : nullptr;
}

void ScriptedPlayer::rest(float seconds) {
  pointer_.release();
  phase_ = Phase::Resting;
  wait_ = seconds;
}

void ScriptedPlayer::moveFinger(engine::Vec3 to) {
  finger_ = to;
  if (engine::Camera* camera = engine::Camera::main()) {
    const engine::Vec3 s = camera->worldToScreenPoint(to);
    pointer_.moveTo({s.x, s.y});
  }
}

// Presses on one of the player's pucks: the one nearest the gap that is not already in the
// launch area, else any.
bool ScriptedPlayer::pickPuck() {
  UserPuckController* c = control();
  SOR_PuckPosTracker* mine = c ? c->puckPosTracker.get() : nullptr;
  engine::Camera* camera = engine::Camera::main();
  if (!mine || !camera) return false;
  engine::Transform* best = nullptr;
  float bestScore = 1e9f;
  for (const auto& ref : mine->pucks) {
    engine::Transform* puck = ref.get();
    if (!puck) continue;
    const engine::Vec3 p = puck->position();
    // A little randomness so the player does not always reach for the same puck.
    const float score = engine::distance(p, kGap) + uniform(0.f, 1.5f);
    if (score < bestScore) {
      bestScore = score;
      best = puck;
    }
  }
  if (!best) return false;
  finger_ = best->position();
  const engine::Vec3 s = camera->worldToScreenPoint(finger_);
  pointer_.press({s.x, s.y});
  return true;
}

void ScriptedPlayer::update() {
  const float dt = rt_.time().unscaledDeltaTime > 0 ? rt_.time().unscaledDeltaTime : 1.f / 60.f;
  phaseTime_ += dt;
  UserPuckController* c = control();
  if (!c) {
    // Between rounds (or outside a match) the hand rests.
    if (phase_ != Phase::Resting) rest(0.5f);
    return;
  }
  engine::Transform* held = c->selectedPuckData ? c->selectedPuckData->selectedPuck.get() : nullptr;
  // Slower hands and a longer think between shots at low skill.
  const float handSpeed = lerp(3.f, 8.f, skill_);

  switch (phase_) {
    case Phase::Resting:
      wait_ -= dt;
      if (wait_ > 0) return;
      if (!pickPuck()) {
        rest(0.3f);
        return;
      }
      hold_ = {uniform(-kMaxHoldX, kMaxHoldX), 0, kHoldZ - uniform(0.f, kMaxHoldDepth)};
      phase_ = Phase::Carrying;
      phaseTime_ = 0;
      return;

    case Phase::Carrying: {
      if (!held) {
        rest(0.2f);  // the press found no puck of ours
        return;
      }
      const engine::Vec3 to = hold_ - finger_;
      const float left = to.length();
      const float stepLength = handSpeed * dt;
      moveFinger(left <= stepLength ? hold_ : finger_ + to * (stepLength / left));
      if (left <= stepLength) {
        phase_ = Phase::Settling;
        phaseTime_ = 0;
      }
      return;
    }

    case Phase::Settling: {
      if (!held) {
        rest(0.2f);
        return;
      }
      const engine::Vec3 p = held->position();
      const bool still = engine::distance({p.x, 0, p.z}, hold_) < 0.08f;
      if (!still && phaseTime_ < 1.f) return;
      // Aim from the puck through the gap, pulling back along that line, with an angle error
      // that shrinks with skill.
      const engine::Vec3 from{p.x, 0, p.z};
      const engine::Vec3 line = (from - kGap).normalized();
      const float error = gaussian(lerp(0.09f, 0.012f, skill_));
      const float cs = std::cos(error), sn = std::sin(error);
      const engine::Vec3 pull{line.x * cs - line.z * sn, 0, line.x * sn + line.z * cs};
      aim_ = from + pull * kPull;
      phase_ = Phase::Aiming;
      phaseTime_ = 0;
      return;
    }

    case Phase::Aiming:
      // One quick move back, as a thumb snaps behind the puck, then a short steady hold.
      moveFinger(aim_);
      phase_ = Phase::Holding;
      wait_ = lerp(0.5f, 0.15f, skill_) + uniform(0.f, 0.2f);
      return;

    case Phase::Holding:
      wait_ -= dt;
      if (wait_ > 0) return;
      rest(lerp(1.6f, 0.4f, skill_) + uniform(0.f, lerp(1.2f, 0.4f, skill_)));
      return;
  }
}
