#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/physics/components/ConfigurableJoint.h"
#include "engine/physics/components/Physics.h"
#include "game/core/RegisterEvent.h"
#include "game/core/Variables.h"
#include "game/match/SOR_PuckPosTracker.h"
#include "game/match/SOR_SelectedPuckData.h"
#include "game/match/SOR_StatsHolder.h"

#include <cstdint>

// Turns the player's touch into the handling of one puck. Sits on the object whose collider
// covers the board (on a layer of boardLayer), so the pointer callbacks of that collider drive
// it: a press picks the nearest puck of the player's half, a spring drive pulls it after the
// finger, pulling the finger away from it in the launch area aims, and the release lets go.
// The shot itself is the sling's (SlingForceController): it reads the selection and the aim.
class UserPuckController : public engine::Component {
 public:
  static constexpr float kRayLength = 100;
  static constexpr float kPickRadiusSquared = 1.5f;
  static constexpr float kAimThreshold = 0.4f;
  static constexpr float kRearLimitZ = -3.7f;
  static constexpr float kLaunchAreaFrontZ = -2.7f;
  static constexpr float kCatchUpSpeed = 5;

  Tamsel::Events::RegisterEvent OnRoundStart;
  Tamsel::Events::RegisterEvent OnRoundComplete;
  std::uint32_t boardLayer = 0;
  engine::Ref<SOR_PuckPosTracker> puckPosTracker;
  engine::Ref<SOR_SelectedPuckData> selectedPuckData;
  engine::Ref<SOR_StatsHolder> statsHolder;
  engine::Ref<engine::Transform> userLaunchPoint;
  float mouseDownTime = 0;
  float mouseUpTime = 0;
  float totalMouseDragTime = 0;
  float totalMouseIdleTime = 0;
  float totalDistance = 0;
  float totalSpeed = 0;
  std::int32_t totalShots = 0;
  bool recordIdleTime = false;
  engine::RaycastHit rawHitPoint;  // its point is clamped to the rear limit while dragging
  engine::Ray ray;
  engine::Vec3 modifiedHitPoint;  // the unclamped hit point
  float yOffset = 0.0246f;
  engine::Ref<engine::Transform> jointTrans;
  float force = 1500;
  float damping = 60;
  engine::Ref<engine::SceneObject> jointGO;
  bool startListening = false;
  Kestrune::Attributes::Vector3Reference shotDirection;
  float magnitude = 0;
  bool visualCircleEnabled = false;
  bool currentCircleStatus = false;
  float speed = 0;

  void onEnable() override;
  void onDisable() override;
  void onStart() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;

  void RoundStart(const Objs& objs);
  void RoundComplete(const Objs& objs);

  static void reflect(engine::TypeRegistry& r);

 private:
  // Casts the touch ray into `ray`; the board hit, if any.
  std::optional<engine::RaycastHit> castTouchRay();
  void pick();
  void attach(engine::Transform& puck);
  void letGo();
  void moveAttachmentTo(engine::Vec3 hit);
  void showAimCircle(bool visible);

  // The drive pulling the held puck: the engine's joints drive their own object's body towards
  // the connected one, so it sits on the puck, connected to the attachment point's body.
  engine::Ref<engine::ConfigurableJoint> joint_;
};
