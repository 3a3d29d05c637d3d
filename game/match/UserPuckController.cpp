/*
 * Runs one drag at a time. A press picks a puck and ties it by a spring to a kinematic point; each
 * drag callback either moves that point to the finger or leaves it and takes the finger's offset
 * from the puck as the aim; the release destroys spring and point. The selection asset tells the
 * handlers which puck is held, and startListening, switched by the round events, gates all three.
 * Press and release also keep running totals, from which the averages in statsHolder are computed.
 */
#include "game/match/UserPuckController.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"

#include <limits>
#include <spdlog/spdlog.h>

namespace {
float now() {
  return static_cast<float>(engine::time().time);
}
}  // namespace

void UserPuckController::onEnable() {
  OnRoundStart.Register(this, "RoundStart");
  OnRoundComplete.Register(this, "RoundComplete");
}

void UserPuckController::onDisable() {
  OnRoundStart.Unregister();
  OnRoundComplete.Unregister();
}

void UserPuckController::onStart() {
  // Only the board's layers receive pointer callbacks: a press over a puck reaches the board.
  if (engine::Camera* camera = engine::Camera::main()) {
    camera->eventMask = boardLayer;
  } else {
    spdlog::warn("UserPuckController: no main camera; pointer input will not reach the board");
  }
}

void UserPuckController::RoundStart(const Objs&) {
  startListening = true;
}
void UserPuckController::RoundComplete(const Objs&) {
  startListening = false;
}

std::optional<engine::RaycastHit> UserPuckController::castTouchRay() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return std::nullopt;
  ray = camera->screenPointToRay(engine::input().pointer().position);
  return engine::Physics::raycast(ray.origin, ray.direction, kRayLength, boardLayer);
}

// Searches for the nearest puck, overwriting the selection whenever a closer one lies within reach
// (squared distance below 1.5, about 1.22 units). With squared distances 2.0, 1.2 and 0.5, the
// first only lowers best, the second is selected and the third replaces it. A press that finds no
// puck in reach leaves the selection as it was.
void UserPuckController::pick() {
  if (!engine::input().pointer().wentDown) return;
  auto hit = castTouchRay();
  if (!hit) return;
  rawHitPoint = *hit;
  modifiedHitPoint = hit->point;
  if (!puckPosTracker || !selectedPuckData) return;
  float best = std::numeric_limits<float>::infinity();
  for (const engine::Ref<engine::Transform>& ref : puckPosTracker->pucks) {
    engine::Transform* puck = ref.get();
    if (!puck) continue;
    const float d2 = (puck->position() - modifiedHitPoint).lengthSquared();
    if (d2 >= best) continue;
    best = d2;
    if (d2 < kPickRadiusSquared) {
      selectedPuckData->selectedPuck = puck;
      selectedPuckData->selectedPuckrRb = puck->getComponent<engine::Rigidbody>();
    }
  }
}

void UserPuckController::onPointerDown() {
  if (!startListening) return;
  pick();
  engine::Transform* puck = selectedPuckData ? selectedPuckData->selectedPuck.get() : nullptr;
  if (!puck) return;
  attach(*puck);

  totalShots += 1;
  mouseDownTime = now();
  // Adds the puck's distance from the launch point at the moment of the press; onPointerUp divides
  // this total by the drag time.
  if (engine::Transform* launch = userLaunchPoint.get())
    totalDistance += engine::distance(launch->position(), puck->position());
  // Before the first release mouseUpTime marks no real release, so the gap would be counted from
  // its initial value.
  if (recordIdleTime) {
    totalMouseIdleTime += mouseDownTime - mouseUpTime;
    if (statsHolder)
      statsHolder->pgAvgDelayAfterLaunch = totalMouseIdleTime / static_cast<float>(totalShots);
  }
}

void UserPuckController::attach(engine::Transform& puck) {
  // A press while a puck is still held (its release fell outside a round) would leave the old
  // spring pulling forever: it goes first.
  if (jointGO || joint_) letGo();
  engine::Scene* scene = puck.sceneObject().scene();
  if (!scene) return;
  engine::SceneObject& go = scene->createObject("Attachment Point");
  go.setActive(false);  // configured before it goes live, as content is
  go.setHiddenFromHierarchy(true);
  go.transform().setPosition(puck.position());
  // Kinematic, so the spring cannot drag the point towards the puck: it moves only when
  // moveAttachmentTo places it.
  go.addComponent<engine::Rigidbody>().isKinematic = true;
  go.setActive(true);

  engine::ConfigurableJoint& joint = puck.sceneObject().addComponent<engine::ConfigurableJoint>();
  joint.connectedBody = go.getComponent<engine::Rigidbody>();
  joint.connectedAnchor = {};
  // The infinite force limit lets the pull keep growing with the distance; damping works against
  // the puck's speed so that it settles instead of swinging.
  const engine::JointDrive drive{force, damping, std::numeric_limits<float>::infinity()};
  joint.setDrives(drive, drive, drive);
  joint_ = &joint;
  jointGO = &go;
  jointTrans = &go.transform();
}

// Drops the spring before the body it is connected to. The references are cleared at once, so a
// second call does nothing and moveAttachmentTo has no point left to move.
void UserPuckController::letGo() {
  if (engine::ConfigurableJoint* joint = joint_.get()) {
    joint->setEnabled(false);  // leaves the world now, not at the end of the frame
    engine::runtime().destroy(joint);
  }
  joint_ = nullptr;
  jointTrans = nullptr;
  if (engine::SceneObject* go = jointGO.get()) engine::runtime().destroy(go);
  jointGO = nullptr;
}

void UserPuckController::moveAttachmentTo(engine::Vec3 hit) {
  // Takes only x and z from the hit; the fixed height keeps the pull level wherever the ray met
  // the board collider.
  if (engine::Transform* t = jointTrans.get()) t->setPosition({hit.x, yOffset, hit.z});
}

void UserPuckController::onPointerDrag() {
  engine::Transform* puck = selectedPuckData ? selectedPuckData->selectedPuck.get() : nullptr;
  if (!startListening || !puck) return;
  auto hit = castTouchRay();
  if (!hit) return;
  modifiedHitPoint = hit->point;
  rawHitPoint = *hit;
  const engine::Transform* attachment = jointTrans.get();
  // Measured from the unclamped hit to the attachment point, not to the puck, so a finger behind
  // the rear limit still counts as pulling away.
  magnitude = attachment ? engine::distance(hit->point, attachment->position()) : 0.f;
  // The point never goes behind the rear limit: a hit at z -4.3 places it at -3.7, while
  // modifiedHitPoint keeps -4.3 for the aim.
  if (rawHitPoint.point.z < kRearLimitZ) rawHitPoint.point.z = kRearLimitZ;
  const engine::Vec3 clamped = rawHitPoint.point;

  // Close to the point, the finger carries the puck and the aim rests at straight back. From 0.4
  // units on, the point stays put and the offset from puck to finger becomes the aim.
  if (magnitude < kAimThreshold) {
    shotDirection.SetValue({0, 0, -1});
    moveAttachmentTo(clamped);
    visualCircleEnabled = false;
  } else {
    shotDirection.SetValue(modifiedHitPoint - puck->position());
    visualCircleEnabled = true;
  }
  // In front of the launch area there is no aiming: the point follows at any distance, so a hit at
  // z -2.0 moves the puck even with a magnitude above the threshold.
  if (clamped.z > kLaunchAreaFrontZ) {
    moveAttachmentTo(clamped);
    visualCircleEnabled = false;
  }
  engine::Rigidbody* body = selectedPuckData->selectedPuckrRb.get();
  speed = body ? body->velocity().length() : 0.f;
  // A puck moving this fast is still being carried, so the point keeps up with the finger although
  // a quick drag has opened a gap above the aiming threshold.
  if (speed > kCatchUpSpeed) moveAttachmentTo(clamped);

  // Looks up and switches the circle only when its state changes, not at every drag callback.
  if (visualCircleEnabled != currentCircleStatus) {
    showAimCircle(visualCircleEnabled);
    currentCircleStatus = visualCircleEnabled;
  }
}

void UserPuckController::showAimCircle(bool visible) {
  engine::Transform* puck = selectedPuckData ? selectedPuckData->selectedPuck.get() : nullptr;
  if (!puck) return;
  // The aim circle is a child object of the puck, shown while aiming.
  if (engine::Transform* circle = puck->find("Cylinder")) circle->sceneObject().setActive(visible);
}

void UserPuckController::onPointerUp() {
  if (!startListening || !selectedPuckData || !selectedPuckData->selectedPuck) return;
  // Must come before Clear, because showAimCircle finds the puck through the selection.
  showAimCircle(false);
  selectedPuckData->Clear();
  letGo();

  mouseUpTime = now();
  totalMouseDragTime += mouseUpTime - mouseDownTime;
  const auto shots = static_cast<float>(totalShots);
  if (statsHolder) statsHolder->pgAvglerpTime = totalMouseDragTime / shots;
  // No time passed (a frozen time scale): a sample would be infinite and spoil every later
  // average, so none is taken.
  if (totalMouseDragTime > 0) totalSpeed += totalDistance / totalMouseDragTime;
  // Each sample is the ratio of the running totals, not of the last shot alone. A first shot of 2
  // units in 0.5 s gives 4; a second of 1 unit in 0.5 s gives 3 / 1.0 = 3, so the published
  // average is 7 / 2 = 3.5.
  if (statsHolder) statsHolder->pgAvgLerpSpeed = totalSpeed / shots;
  recordIdleTime = true;
}

void UserPuckController::reflect(engine::TypeRegistry& r) {
  using Self = UserPuckController;
  // rawHitPoint and ray are run-time values without a content form.
  r.type<Self, engine::Component>("UserPuckController")
      .field<&Self::OnRoundStart>("OnRoundStart")
      .field<&Self::OnRoundComplete>("OnRoundComplete")
      .field<&Self::boardLayer>("boardLayer")
      .field<&Self::puckPosTracker>("puckPosTracker")
      .field<&Self::selectedPuckData>("selectedPuckData")
      .field<&Self::statsHolder>("statsHolder")
      .field<&Self::userLaunchPoint>("userLaunchPoint")
      .field<&Self::mouseDownTime>("mouseDownTime")
      .field<&Self::mouseUpTime>("mouseUpTime")
      .field<&Self::totalMouseDragTime>("totalMouseDragTime")
      .field<&Self::totalMouseIdleTime>("totalMouseIdleTime")
      .field<&Self::totalDistance>("totalDistance")
      .field<&Self::totalSpeed>("totalSpeed")
      .field<&Self::totalShots>("totalShots")
      .field<&Self::recordIdleTime>("recordIdleTime")
      .field<&Self::modifiedHitPoint>("modifiedHitPoint")
      .field<&Self::yOffset>("yOffset")
      .field<&Self::jointTrans>("jointTrans")
      .field<&Self::force>("force")
      .field<&Self::damping>("damping")
      .field<&Self::jointGO>("jointGO")
      .field<&Self::startListening>("startListening")
      .field<&Self::shotDirection>("shotDirection")
      .field<&Self::magnitude>("magnitude")
      .field<&Self::visualCircleEnabled>("visualCircleEnabled")
      .field<&Self::currentCircleStatus>("currentCircleStatus")
      .field<&Self::speed>("speed")
      .handler<&Self::RoundStart>("RoundStart")
      .handler<&Self::RoundComplete>("RoundComplete");
}
