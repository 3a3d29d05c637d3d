/*
 * Bends the sling band around a puck in its trigger and aims an arrow for the coming shot. Point 1
 * of the band follows the puck while it stays inside, and goes back to the position saved in
 * onStart when a collider leaves. The player's arrow takes its yaw directly from userShotDirection
 * while the pointer is down. The AI's arrow waits for a delay and then turns gradually towards the
 * target zone, using a timer that the exit callback resets.
 */
#include "game/match/SlingLineRendererController.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace {

constexpr float kDegrees = 180.f / 3.14159265358979f;

// The angle between two directions in degrees, 0..180; 0 when either is zero.
float angleBetween(engine::Vec3 a, engine::Vec3 b) {
  const float denominator = std::sqrt(a.lengthSquared() * b.lengthSquared());
  if (denominator < 1e-15f) return 0;
  // Rounding can push the cosine slightly past 1, for which acos returns NaN; the clamp prevents
  // that.
  return std::acos(std::clamp(engine::dot(a, b) / denominator, -1.f, 1.f)) * kDegrees;
}

// Normalized linear interpolation of rotations, the short way round, t clamped to 0..1.
engine::Quat nlerp(engine::Quat a, engine::Quat b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  const float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negative are the same rotation, so flipping b when the dot product is
  // negative takes the shorter arc.
  const float s = d < 0 ? -1.f : 1.f;
  return engine::Quat{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t,
                      a.z + (s * b.z - a.z) * t, a.w + (s * b.w - a.w) * t}
      .normalized();
}

// The arrow's yaw for an aim: the angle from the reference's right axis, signed by whether the
// aim points along the reference's forward axis, plus a quarter turn.
float arrowYaw(engine::Vec3 aim, engine::Vec3 forward, engine::Vec3 right) {
  const float a1 = angleBetween(aim, forward);
  float a2 = angleBetween(aim, right);
  // With forward +z and right +x, an aim along +z gives -90 + 90 = 0, along +x gives 90, and along
  // -z gives 90 + 90 = 180.
  if (!(a1 > 90)) a2 = -a2;
  return a2 + 90;
}

}  // namespace

void SlingLineRendererController::onStart() {
  // Saved before any puck bends the band; without a band or a second point the rest position is
  // the origin.
  startPos = BandPoint(1).value_or(engine::Vec3{});
  puckRadius = 1;
  if (const engine::Template* t = puckTemplate.get()) {
    const engine::Json& scale = t->json().value("scale", engine::Json::array({1, 1, 1}));
    // A template without a usable x scale leaves the radius at 1.
    if (scale.is_array() && !scale.empty() && scale[0].is_number())
      puckRadius = scale[0].get<float>();
  }
  // A scale of 0.4 gives an offset of 0.2 for the player and -0.2 for the AI. Subtracting it puts
  // the band point behind the puck, on the side away from the middle of the board.
  modifiedPuckOrigin = {0, 0, (isAI ? -0.5f : 0.5f) * puckRadius};
  showArrow(false);
}

std::optional<engine::Vec3> SlingLineRendererController::BandPoint(std::size_t i) const {
  const engine::LineRenderer* band = lineRenderer.get();
  if (!band || i >= band->positions.size()) return std::nullopt;
  return band->positions[i];
}

void SlingLineRendererController::setBandPoint(std::size_t i, engine::Vec3 p) {
  engine::LineRenderer* band = lineRenderer.get();
  // An index past the end or a missing band is ignored, so callers need no check of their own.
  if (band && i < band->positions.size()) band->SetPosition(static_cast<int>(i), p);
}

void SlingLineRendererController::showArrow(bool visible) {
  if (engine::Transform* arrow = forwardArrow.get()) arrow->sceneObject().setActive(visible);
}

void SlingLineRendererController::onTriggerStay(engine::Collider& other) {
  if (isAI) {
    aiBand(other);
  } else {
    playerBand(other);
  }
}

void SlingLineRendererController::playerBand(engine::Collider& other) {
  if (other.sceneObject().layer() != kPuckLayer) return;
  if (!engine::input().pointer().isDown) {
    const engine::Vec3 c = other.transform().position();
    // With the pointer up, the band rests against a puck lying in the area. For z = -2.6 and an
    // offset of 0.2, the point lies at -2.6 - 0.1 - 0.2 = -2.9.
    setBandPoint(1, engine::Vec3{c.x, 0.07f, c.z - 0.1f} - modifiedPuckOrigin);
    showArrow(false);
    return;
  }
  engine::Transform* selected =
      selectedUserPuckData ? selectedUserPuckData->selectedPuck.get() : nullptr;
  // While the pointer is down only the selected puck may move the band; otherwise others in the
  // area would pull it to themselves.
  if (!selected || &selected->sceneObject() != &other.sceneObject()) return;
  const engine::Vec3 s = selected->position();
  const engine::Vec3 b = engine::Vec3{s.x, 0.07f, s.z - 0.1f} - modifiedPuckOrigin;
  setBandPoint(1, b);
  if (engine::Transform* arrow = forwardArrow.get()) {
    arrow->setPosition({b.x, 0.01f, b.z + 0.25f});
    // The arrow grows with the pull: a band point at z = -2.75 is 0.5 behind the line, giving a
    // length scale of 0.1.
    arrow->setLocalScale({0.035f, 1, std::abs(kBandLineZ - std::abs(b.z)) / 5});
    const float yaw =
        arrowYaw(userShotDirection.Value(), transform().forward(), transform().right());
    arrow->setRotation(engine::Quat::euler({0, yaw, 0}));
  }
  showArrow(true);
  if (engine::Transform* muzzle = muzzleEffectParticle.get()) muzzle->setPosition(b);
}

void SlingLineRendererController::aiBand(engine::Collider& other) {
  const float dt = engine::time().deltaTime;
  timer += dt;
  const engine::Vec3 c = other.transform().position();
  const engine::Vec3 b = engine::Vec3{c.x, 0.07f, c.z + 0.1f} - modifiedPuckOrigin;
  setBandPoint(1, b);
  // The arrow is hidden and shown again within this step: nothing sees it hidden, so it is only
  // shown (below), sparing its renderer a leave and a return every step.
  engine::Transform* arrow = forwardArrow.get();
  if (arrow) {
    arrow->setPosition({b.x, 0.01f, b.z - 0.25f});
    // Dividing by 10 makes this arrow half as long as the player's for the same pull.
    arrow->setLocalScale({0.035f, 1, std::abs(kBandLineZ - std::abs(b.z)) / 10});
  }
  engine::Transform* launch =
      selectedAiLaunchPoint ? selectedAiLaunchPoint->transform.get() : nullptr;
  engine::Transform* target = aiPuckTargetZone.get();
  std::optional<float> yaw;
  // Negating both axes turns the reference half a turn about the up axis, as the AI shoots the
  // opposite way. If either end is missing, yaw stays empty and the arrow keeps its rotation.
  if (launch && target)
    yaw = arrowYaw(target->position() - launch->position(), -transform().forward(),
                   -transform().right());
  showArrow(true);
  // Each step covers a share of the remaining turn, so the arrow slows as it nears the target. The
  // clamp in nlerp keeps a long step from overshooting.
  if (arrow && yaw && timer > kAiArrowDelay) {
    arrow->setRotation(
        nlerp(arrow->rotation(), engine::Quat::euler({0, *yaw, 0}), kAiArrowTurnRate * dt));
  }
}

void SlingLineRendererController::onTriggerExit(engine::Collider&) {
  setBandPoint(1, startPos);
  showArrow(false);
  timer = 0;
  // Gives the arrow a fresh random angle from which the AI's next aim starts turning; the player's
  // branch overwrites it outright.
  const int r = engine::runtime().random().range(-20, 20);
  if (engine::Transform* arrow = forwardArrow.get())
    arrow->setRotation(engine::Quat::euler({0, float(r), 0}));
}

void SlingLineRendererController::reflect(engine::TypeRegistry& r) {
  using Self = SlingLineRendererController;
  r.type<Self, engine::Component>("SlingLineRendererController")
      .field<&Self::selectedUserPuckData>("selectedUserPuckData")
      .field<&Self::lineRenderer>("lineRenderer")
      .field<&Self::puckTemplate>("puckTemplate")
      .field<&Self::forwardArrow>("forwardArrow")
      .field<&Self::muzzleEffectParticle>("muzzleEffectParticle")
      .field<&Self::startPos>("startPos")
      .field<&Self::puckRadius>("puckRadius")
      .field<&Self::modifiedPuckOrigin>("modifiedPuckOrigin")
      .field<&Self::isAI>("isAI")
      .field<&Self::userShotDirection>("userShotDirection")
      .field<&Self::timer>("timer")
      .field<&Self::selectedAiLaunchPoint>("selectedAiLaunchPoint")
      .field<&Self::aiPuckTargetZone>("aiPuckTargetZone");
}
