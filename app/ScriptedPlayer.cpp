#include "app/ScriptedPlayer.h"

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/components/Physics.h"
#include "game/match/PuckZoneManager.h"
#include "game/match/SOR_PuckPosTracker.h"
#include "game/match/SOR_SelectedPuckData.h"
#include "game/match/UserPuckController.h"

#include <algorithm>
#include <cmath>

namespace {

// Board geometry the player sees: the middle line with its gap, the rails, and the launch area
// in front of the player's band.
constexpr float kPuckHeight = 0.07f;
constexpr float kPuckRadius = 0.225f;
constexpr float kRailX = 2.4f;         // inner faces of the side rails
constexpr float kPastWall = 0.6f;      // a line is clear once it is this far into the far half
constexpr float kLineStep = 0.05f;     // spacing of the lines tried across the middle
constexpr float kHoldZ = -2.8f;        // the front of the launch area, just behind the band
constexpr float kMaxHoldDepth = 0.3f;  // deeper in the launch area is a stronger shot
constexpr float kMaxHoldX = 0.9f;
constexpr float kPull = 0.7f;  // beyond the control's aim threshold, within the board

float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

// Nothing solid but pucks stands on the way from a to b, for a puck's whole width.
bool clear(engine::Vec3 a, engine::Vec3 b) {
  const engine::Vec3 along = b - a;
  const float length = along.length();
  if (length < 1e-4f) return true;
  const engine::Vec3 dir = along * (1.f / length);
  const engine::Vec3 side{dir.z, 0, -dir.x};
  constexpr std::uint32_t kNotBoardOrPucks = ~((1u << 8) | (1u << PuckZoneManager::kPuckLayer));
  for (float offset : {-0.9f * kPuckRadius, 0.f, 0.9f * kPuckRadius}) {
    if (engine::Physics::raycast(a + side * offset, dir, length, kNotBoardOrPucks, false))
      return false;
  }
  return true;
}

// Whether a shot from `from` aimed at `aim` reaches the far half through the middle line at x,
// either straight or (railX not 0) off the rail whose puck-centre line is railX.
bool reaches(engine::Vec3 from, float x, float railX, engine::Vec3& aim) {
  const engine::Vec3 cross{x, kPuckHeight, 0};
  if (railX == 0) {
    aim = cross;
    const engine::Vec3 dir = (cross - from).normalized();
    return clear(from, cross + dir * (kPastWall / std::max(dir.z, 0.1f)));
  }
  // Off the rail: aim at the crossing's mirror image; the bounce is where the line meets the
  // rail's centre line.
  aim = {2 * railX - x, kPuckHeight, 0};
  const float t = (railX - from.x) / (aim.x - from.x);
  if (!(t > 0 && t < 1)) return false;
  const engine::Vec3 bounce = from + (aim - from) * t;
  const engine::Vec3 toBounce = (bounce - from).normalized();
  const engine::Vec3 after = (cross - bounce).normalized();
  return clear(from, bounce - toBounce * kPuckRadius) &&
         clear(bounce, cross + after * (kPastWall / std::max(after.z, 0.1f)));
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
    const float score = engine::Vec3{p.x, 0, p.z}.length() + uniform(0.f, 1.5f);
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

// Tries lines across the middle, straight first, then off either rail, and aims along the middle
// of the widest run of lines that clear what stands on the board now. With nothing clear, it
// aims at the middle.
engine::Vec3 ScriptedPlayer::chooseTarget(engine::Vec3 from) const {
  const int lines = static_cast<int>(2 * (kRailX - kPuckRadius) / kLineStep);
  for (float railX : {0.f, -(kRailX - kPuckRadius), kRailX - kPuckRadius}) {
    int bestStart = -1, bestLength = 0, runStart = -1;
    for (int i = 0; i <= lines + 1; ++i) {
      engine::Vec3 aim;
      const float x = -(kRailX - kPuckRadius) + static_cast<float>(i) * kLineStep;
      const bool open = i <= lines && reaches(from, x, railX, aim);
      if (open && runStart < 0) runStart = i;
      if (!open && runStart >= 0) {
        if (i - runStart > bestLength) {
          bestLength = i - runStart;
          bestStart = runStart;
        }
        runStart = -1;
      }
    }
    if (bestLength == 0) continue;
    engine::Vec3 aim;
    const float middle = static_cast<float>(bestStart) + static_cast<float>(bestLength - 1) / 2;
    reaches(from, -(kRailX - kPuckRadius) + middle * kLineStep, railX, aim);
    return aim;
  }
  return {0, kPuckHeight, 0};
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
      // Aim from the puck along a line through the gap, pulling back along it, with an angle
      // error that shrinks with skill.
      const engine::Vec3 from{p.x, 0, p.z};
      const engine::Vec3 target = chooseTarget({p.x, kPuckHeight, p.z});
      const engine::Vec3 line = (from - engine::Vec3{target.x, 0, target.z}).normalized();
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
