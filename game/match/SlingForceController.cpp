/*
 * Pushes pucks out of a launch area and fires the player's shot. Each physics step first samples
 * the release and the held puck; the trigger callbacks then push, and on the player's side match
 * the touching puck against the held one and start the shot routine. MapLoaded has to run before
 * the first shot, because it works out currentForceStrength from the upgrade level.
 */
#include "game/match/SlingForceController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"

#include <spdlog/spdlog.h>

void SlingForceController::onEnable() {
  OnMapLoaded.Register(this, "MapLoaded");
}

void SlingForceController::onDisable() {
  OnMapLoaded.Unregister();
}

void SlingForceController::MapLoaded(const Objs&) {
  if (!levelBuffData) spdlog::warn("SlingForceController: no sling-force upgrade; using level 0");
  const std::int32_t level = levelBuffData ? levelBuffData->level : 0;
  // With the default start of 2000, level 3 gives about 2200.
  currentForceStrength = startForceStrength + static_cast<float>(level) * kForcePerLevel;
}

void SlingForceController::onPhysicsUpdate() {
  releaseSeen_ = engine::input().releaseLatched();
  engine::Transform* selected =
      selectedUserPuckData ? selectedUserPuckData->selectedPuck.get() : nullptr;
  if (selected) {
    heldAtLastStep_ = selected;
  } else if (!releaseSeen_) {
    heldAtLastStep_ = nullptr;  // a release already seen, or nothing held
  }
}

void SlingForceController::onTriggerStay(engine::Collider& other) {
  if (isAI) {
    push(other);
  } else {
    playerLogic(other);
  }
}

void SlingForceController::push(engine::Collider& other) {
  engine::Transform* own =
      isAI ? (selectedAiPuckData ? selectedAiPuckData->selectedPuck.get() : nullptr) : puck.get();
  // The puck being held is left out, so the push does not work against whoever is moving it.
  if (own && own == &other.transform()) return;
  distance = PullDistance(other.transform().position());
  // Acceleration mode makes the push independent of mass. At z = -2.65 the pull distance is 0.4,
  // so a player-side puck gets 25 * 0.4 = 10 towards positive z.
  if (engine::Rigidbody* body = other.attachedRigidbody())
    body->addForce(PushTowardsMiddle(other.transform().position(), isAI),
                   engine::ForceMode::Acceleration);
}

void SlingForceController::playerLogic(engine::Collider& other) {
  push(other);
  if (engine::input().pointer().isDown) {
    // Copied while the pointer is down because letting go clears the selection, and shot() needs
    // the puck and its body after a delay.
    puck = selectedUserPuckData ? selectedUserPuckData->selectedPuck : nullptr;
    puckrb = selectedUserPuckData ? selectedUserPuckData->selectedPuckrRb : nullptr;
  }
  // The slingReleased flag keeps further callbacks from starting a second shot while the first
  // routine is still running.
  if (!releaseSeen_ || slingReleased) return;
  engine::Transform* held =
      selectedUserPuckData ? selectedUserPuckData->selectedPuck.get() : nullptr;
  if (!held) held = heldAtLastStep_.get();
  // The held puck must be the one touching this trigger, so letting go of it outside the area
  // fires nothing.
  if (!held || &held->sceneObject() != &other.sceneObject()) return;
  slingReleased = true;
  startRoutine(shot());
}

engine::Routine SlingForceController::shot() {
  co_await engine::WaitSeconds{kShotDelay};
  if (engine::Transform* p = puck.get()) {
    // Measured again here, since push() overwrites distance for other pucks in the area during the
    // wait.
    distance = PullDistance(p->position());
    if (distance < kMinPull) distance = kShortPullFactor;
    const engine::Vec3 aim = userShotDirection.Value().normalized();
    if (engine::Rigidbody* body = puckrb.get()) {
      // The force runs opposite to the aim vector. A strength of 2000 and a pull of 0.4 give 800.
      body->addForce(-aim * (currentForceStrength * distance), engine::ForceMode::Acceleration);
    }
    totalForce += currentForceStrength * distance;
    totalShots += 1;
    if (statsHolder) statsHolder->pgAvgShotForceGenerated = totalForce / totalShots;
    if (OnPlayerSlingReleased) OnPlayerSlingReleased->Invoke(Objs{});
  }
  co_await engine::WaitSeconds{kRearmDelay};
  // Reached even if the puck vanished during the wait, so a lost puck does not block later shots.
  slingReleased = false;
  puck = nullptr;
}

void SlingForceController::reflect(engine::TypeRegistry& r) {
  using Self = SlingForceController;
  r.type<Self, engine::Component>("SlingForceController")
      .field<&Self::OnMapLoaded>("OnMapLoaded")
      .field<&Self::levelBuffData>("levelBuffData")
      .field<&Self::selectedUserPuckData>("selectedUserPuckData")
      .field<&Self::selectedAiPuckData>("selectedAiPuckData")
      .field<&Self::statsHolder>("statsHolder")
      .field<&Self::totalForce>("totalForce")
      .field<&Self::totalShots>("totalShots")
      .field<&Self::startForceStrength>("startForceStrength")
      .field<&Self::currentForceStrength>("currentForceStrength")
      .field<&Self::distance>("distance")
      .field<&Self::OnPlayerSlingReleased>("OnPlayerSlingReleased")
      .field<&Self::isAI>("isAI")
      .field<&Self::puck>("puck")
      .field<&Self::puckrb>("puckrb")
      .field<&Self::slingReleased>("slingReleased")
      .field<&Self::userShotDirection>("userShotDirection")
      .handler<&Self::MapLoaded>("MapLoaded");
}
