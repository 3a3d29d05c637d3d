/*
 * Plays the AI's side of a round: it picks a puck from its zone, drags it to a launch point and
 * shoots it at the target, again and again. RoundStart launches two looping routines, decisionLoop
 * and clearingLoop; a turn is then a chain in which move starts shot and shot starts afterShot.
 * aiState guards the turn: decisionLoop chooses only while it is idle, and afterShot or reset
 * makes it idle again. The selected puck, its body and launchPoint_ carry the turn from one
 * routine to the next.
 */
#include "game/ai/AIController.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/components/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <spdlog/spdlog.h>

namespace {

// An unset variable reads as 0: no spread for the accuracies, no wait for the delays.
float valueOf(const engine::Ref<Kestrune::Attributes::FloatVariable>& v) {
  return v ? v->Value : 0.f;
}

float now() {
  return static_cast<float>(engine::time().time);
}

// From (0,0,0) to (3,4,0) with a step of 1 the length is 5, so the result is (0.6,0.8,0). Within
// one step it returns `to` itself, without overshoot, which lets the loop in move end.
engine::Vec3 moveTowards(engine::Vec3 from, engine::Vec3 to, float maxStep) {
  const engine::Vec3 delta = to - from;
  const float length = delta.length();
  if (length <= maxStep || length == 0) return to;
  return from + delta * (maxStep / length);
}

}  // namespace

// The names are those reflect declares as handlers; change both together.
void AIController::onEnable() {
  OnMapLoaded.Register(this, "MapLoaded");
  OnRoundStart.Register(this, "RoundStart");
  OnRoundComplete.Register(this, "RoundComplete");
}

// Unregisters first, so no event can start a round after the stop. Disabling in mid-round ends the
// round for the AI; it plays again from the next RoundStart.
void AIController::onDisable() {
  OnMapLoaded.Unregister();
  OnRoundStart.Unregister();
  OnRoundComplete.Unregister();
  stopRound();
}

void AIController::MapLoaded(const Objs& objs) {
  const auto counter = objs.get<std::int32_t>(1);
  if (!counter) {
    spdlog::warn("AIController: MapLoaded without a spawn counter; the shot strength stays");
    return;
  }
  // Also keeps size() - 1 below from wrapping round on an empty table.
  if (currentAiShootForceLevel.empty()) {
    currentAiShootForce = startAiShootForce;
    return;
  }
  // Counters past the table use its last step; a negative one (never sent) its first.
  const auto last = currentAiShootForceLevel.size() - 1;
  // The sign is tested before the cast, since -1 as a size_t would be huge and pick the last step.
  // With 3 levels, counter 5 gives index 2.
  const std::size_t i = *counter < 0 ? 0 : std::min(static_cast<std::size_t>(*counter), last);
  // Computed from the start value each time, so levels do not add up over maps.
  currentAiShootForce = startAiShootForce + currentAiShootForceLevel[i] * kForcePerLevel;
}

void AIController::RoundStart(const Objs&) {
  // A start without a completion in between restarts the loops instead of running two of each.
  stopAllRoutines();
  moveRoutine_ = 0;
  // Cleared before the loops start: both test it before their first wait and would end at once.
  isRoundComplete = false;
  reset();
  startRoutine(decisionLoop());
  startRoutine(clearingLoop());
}

void AIController::RoundComplete(const Objs&) {
  stopRound();
}

// Routines are stopped before the selection is cleared, so none resumes in the middle of a turn
// without its puck.
void AIController::stopRound() {
  stopRoutine(moveRoutine_);
  moveRoutine_ = 0;
  stopAllRoutines();
  // shot tests this after calling its listeners, since one of them may end the round from inside
  // it.
  isRoundComplete = true;
  reset();
}

void AIController::reset() {
  // Must come before clearSelection, which drops the body. The flag limits this to a body that
  // move made kinematic and shot has not yet released.
  if (madeKinematic_) {
    if (engine::Rigidbody* body = selectedBody_.get()) body->setKinematic(false);
    madeKinematic_ = false;
  }
  clearSelection();
  aiState = AiState::idle;
}

// Mirrors the choice into the shared selectedAiPuck when there is one. A puck without a Rigidbody
// can be selected: move still drags it, but shot applies no force.
void AIController::select(engine::Transform* puck) {
  selectedPuck_ = puck;
  selectedBody_ = puck->sceneObject().getComponent<engine::Rigidbody>();
  madeKinematic_ = false;
  if (selectedAiPuck) {
    selectedAiPuck->selectedPuck = selectedPuck_;
    selectedAiPuck->selectedPuckrRb = selectedBody_;
  }
}

void AIController::clearSelection() {
  selectedPuck_ = nullptr;
  selectedBody_ = nullptr;
  if (selectedAiPuck) selectedAiPuck->Clear();
}

// Draws a launch point for each puck and keeps the puck nearest to its own draw. On true, both
// selectedPuck_ and launchPoint_ are set, which decisionLoop relies on.
bool AIController::choosePuck() {
  if (!aiZonePucks) return false;
  const auto count = static_cast<int>(launchPoints.size());
  if (count == 0) {
    // Warned once, because decisionLoop comes back here after every aiDelay.
    if (!warnedNoLaunchPoints_) {
      spdlog::warn("AIController '{}': no launch points; no puck is chosen", sceneObject().name());
      warnedNoLaunchPoints_ = true;
    }
    return false;
  }
  engine::Random& random = engine::runtime().random();
  float best = std::numeric_limits<float>::infinity();
  bool chosen = false;
  for (const auto& entry : aiZonePucks->pucks) {
    engine::Transform* puck = entry.get();
    if (!puck) continue;  // destroyed since it entered
    // The last launch point is never drawn (an int draw in [0, count - 1)); with one point the
    // draw gives 0.
    launchPoint_ = launchPoints[static_cast<std::size_t>(random.range(0, count - 1))];
    if (selectedAiLaunchPoint) selectedAiLaunchPoint->transform = launchPoint_;
    if (!launchPoint_) continue;
    // Squared lengths order the same as lengths and save the root. On a tie the earlier puck
    // stays.
    const float d2 = (puck->position() - launchPoint_->position()).lengthSquared();
    if (d2 < best) {
      select(puck);
      best = d2;
      chosen = true;
    }
  }
  // The point that stays chosen is the one drawn for the last puck, whichever puck won.
  if (chosen && !launchPoint_) clearSelection();  // a destroyed point: nowhere to go
  return chosen && launchPoint_;
}

engine::Routine AIController::decisionLoop() {
  for (;;) {
    if (isRoundComplete) co_return;
    co_await engine::WaitSeconds{aiDelay};
    // choosePuck stands last because it changes the selection: called during a turn, it would swap
    // the puck under move or shot.
    if (aiState == AiState::idle && aiZonePucks && !aiZonePucks->pucks.empty() && choosePuck()) {
      moveRoutine_ = startRoutine(move(launchPoint_->position()));
    }
  }
}

// `to` is a copy held by the routine, so the goal stays fixed even if the launch point moves
// during the drag.
engine::Routine AIController::move(engine::Vec3 to) {
  if (isRoundComplete) co_return;
  // Set before the wait, or decisionLoop could choose again during it.
  aiState = AiState::puckMovingToLaunchZone;
  const float userDelay = userStatsHolder ? userStatsHolder->atAvgDelayAfterLaunch : 0.f;
  delay = std::fmin(userDelay * valueOf(aiMovePuckToLaunchZoneDelay), kMaxMoveDelay);  // NaN: 0.8
  co_await engine::WaitSeconds{delay};

  // Taken after the delay, so the averages time the drag alone.
  mouseDownTime = now();
  totalShots += 1;
  const float accuracy = valueOf(aiPositionAccuracy);
  // aiPositionAccuracy is a spread, not a precision: 0 aims exactly at the point, 0.2 lands up to
  // 0.2 to either side along x.
  to.x += engine::runtime().random().range(-accuracy, accuracy);
  // The selection went while waiting: the AI stays in this state until the round resets it.
  if (!selectedPuck_) co_return;

  // reset leaves the totals alone, so the averages run on from round to round.
  totalDistance += engine::distance(to, selectedPuck_->position());
  const float userSpeed = userStatsHolder ? userStatsHolder->atAvgLerpSpeed : 0.f;
  const float s = userSpeed * valueOf(aiLerpSpeedMultiplier);
  // Written so that NaN, which fails the comparison, takes the fallback like a speed at or below
  // the minimum.
  aiLerpSpeed = s > kMinLerpSpeed ? s : kFallbackLerpSpeed;

  for (;;) {
    // Fetched again after each frame's wait, since the puck may be destroyed in between.
    engine::Transform* puck = selectedPuck_.get();
    if (!puck) {  // destroyed on the way: give the turn back
      reset();
      co_return;
    }
    // A squared distance: 1e-10 means closer than 0.00001 units.
    if ((puck->position() - to).lengthSquared() < 1e-10f) break;
    if (!isRoundComplete) {
      // The speed is in units per second: 10 at a frame of 0.02 s moves the puck 0.2.
      puck->setPosition(moveTowards(puck->position(), to, aiLerpSpeed * engine::time().deltaTime));
      if (engine::Rigidbody* body = selectedBody_.get()) {
        // Kinematic, so that physics does not work against the drag; the flag lets reset undo it
        // if the round ends on the way.
        body->setKinematic(true);
        madeKinematic_ = true;
      }
    }
    co_await engine::NextFrame{};
  }
  selectedPuck_->setPosition(to);

  mouseUpTime = now();
  totalTime += mouseUpTime - mouseDownTime;
  if (aiStatsHolder) aiStatsHolder->pgAvglerpTime = totalTime / static_cast<float>(totalShots);
  // Before any time has passed a speed sample would be 0/0 and spoil the sum for good.
  if (totalTime > 0) totalSpeed += totalDistance / totalTime;
  if (aiStatsHolder) aiStatsHolder->pgAvgLerpSpeed = totalSpeed / static_cast<float>(totalShots);
  startRoutine(shot());
}

engine::Routine AIController::shot() {
  if (isRoundComplete) co_return;
  co_await engine::WaitSeconds{valueOf(aiShootPuckDelay)};
  aiState = AiState::puckShot;
  engine::Rigidbody* body = selectedBody_.get();
  // Released before addForce, since a kinematic body does not respond to forces.
  if (body) body->setKinematic(false);
  madeKinematic_ = false;

  const engine::Vec3 from = launchPoint_ ? launchPoint_->position() : engine::Vec3{};
  // Aimed from the launch point, not from the puck, so the position spread shifts the path
  // sideways without turning it.
  if (puckTargetZone) {
    launchDirection = (puckTargetZone->position() - from).normalized();
  } else {
    spdlog::warn("AIController '{}': no target point; shooting straight at the player",
                 sceneObject().name());
    launchDirection = {0, 0, -1};
  }
  const float accuracy = valueOf(aiAngleAccuracy);
  // The spread is added to x of a unit vector and is not in degrees: 0.1 on (0,0,-1) turns the
  // shot by about 5.7 degrees.
  const engine::Vec3 f{launchDirection.x + engine::runtime().random().range(-accuracy, accuracy),
                       launchDirection.y, launchDirection.z};  // not normalised again
  if (body && selectedPuck_) {
    body->addForce(f * currentAiShootForce, engine::ForceMode::Acceleration);
    if (aiStatsHolder) aiStatsHolder->pgAvgShotForceGenerated = currentAiShootForce;
    if (OnAiSlingRelease) OnAiSlingRelease->Invoke(Objs{});
  }
  if (isRoundComplete) co_return;  // a listener of the shot ended the round
  // Also reached when the puck or its body is gone: nothing is shot, but afterShot still gives the
  // turn back.
  startRoutine(afterShot());
}

// The selection is kept during the wait, so clearingLoop leaves the puck just shot alone.
engine::Routine AIController::afterShot() {
  co_await engine::WaitSeconds{kAfterShotWait};
  clearSelection();
  aiState = AiState::idle;
}

engine::Routine AIController::clearingLoop() {
  if (!aiMovePuckOutOfLaunchZoneDelay) {
    // Without its period the loop would shove every frame.
    spdlog::warn(
        "AIController '{}': no aiMovePuckOutOfLaunchZoneDelay; the launch area is not cleared",
        sceneObject().name());
    co_return;
  }
  for (;;) {
    if (isRoundComplete) co_return;
    co_await engine::WaitSeconds{aiMovePuckOutOfLaunchZoneDelay->Value};
    if (!aiHitZonePucks) continue;
    // A copy, so the indices hold still even if the zone's list changes during the pass.
    const auto pucks = aiHitZonePucks->pucks;
    for (std::size_t k = 0; k < pucks.size(); ++k) {
      engine::Transform* puck = pucks[k].get();
      // The selected puck is skipped but keeps its place in the alternation.
      if (!puck || puck == selectedPuck_.get()) continue;
      auto* body = puck->sceneObject().getComponent<engine::Rigidbody>();
      if (!body) continue;
      // Even places go one way along x and odd ones the other, while z is the same for both, so
      // neighbours in the list part.
      const float x = k % 2 == 0 ? -kClearingForce : kClearingForce;
      body->addForce({x, 0, -kClearingForce}, engine::ForceMode::Force);
    }
  }
}

void AIController::reflect(engine::TypeRegistry& r) {
  using Self = AIController;
  r.enumeration<AiState>("AIController.AiState",
                         {{"idle", 0}, {"puckMovingToLaunchZone", 1}, {"puckShot", 2}});
  // checkLinks finds event fields through the registered ones, so an event field left out here
  // would not be checked.
  r.type<Self, engine::Component>("AIController")
      .field<&Self::OnMapLoaded>("OnMapLoaded")
      .field<&Self::OnRoundStart>("OnRoundStart")
      .field<&Self::OnRoundComplete>("OnRoundComplete")
      .field<&Self::aiZonePucks>("aiZonePucks")
      .field<&Self::aiHitZonePucks>("aiHitZonePucks")
      .field<&Self::aiStatsHolder>("aiStatsHolder")
      .field<&Self::userStatsHolder>("userStatsHolder")
      .field<&Self::launchPoints>("launchPoints")
      .field<&Self::puckTargetZone>("puckTargetZone")
      .field<&Self::selectedAiLaunchPoint>("selectedAiLaunchPoint")
      .field<&Self::OnAiSlingRelease>("OnAiSlingRelease")
      .field<&Self::selectedAiPuck>("selectedAiPuck")
      .field<&Self::aiDelay>("aiDelay")
      .field<&Self::aiLerpSpeed>("aiLerpSpeed")
      .field<&Self::delay>("delay")
      .field<&Self::startAiShootForce>("startAiShootForce")
      .field<&Self::currentAiShootForceLevel>("currentAiShootForceLevel")
      .field<&Self::currentAiShootForce>("currentAiShootForce")
      .field<&Self::mouseDownTime>("mouseDownTime")
      .field<&Self::mouseUpTime>("mouseUpTime")
      .field<&Self::totalTime>("totalTime")
      .field<&Self::totalDistance>("totalDistance")
      .field<&Self::totalSpeed>("totalSpeed")
      .field<&Self::totalShots>("totalShots")
      .field<&Self::isRoundComplete>("isRoundComplete")
      .field<&Self::aiPositionAccuracy>("aiPositionAccuracy")
      .field<&Self::aiAngleAccuracy>("aiAngleAccuracy")
      .field<&Self::aiLerpSpeedMultiplier>("aiLerpSpeedMultiplier")
      .field<&Self::aiMovePuckToLaunchZoneDelay>("aiMovePuckToLaunchZoneDelay")
      .field<&Self::aiMovePuckOutOfLaunchZoneDelay>("aiMovePuckOutOfLaunchZoneDelay")
      .field<&Self::aiShootPuckDelay>("aiShootPuckDelay")
      .field<&Self::launchDirection>("launchDirection")
      .field<&Self::aiState>("aiState")
      .handler<&Self::MapLoaded>("MapLoaded")
      .handler<&Self::RoundStart>("RoundStart")
      .handler<&Self::RoundComplete>("RoundComplete");
}
