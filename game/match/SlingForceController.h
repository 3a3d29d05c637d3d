#pragma once

#include "engine/core/Component.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "game/core/Variables.h"
#include "game/economy/LevelBuffData.h"
#include "game/match/SOR_SelectedPuckData.h"
#include "game/match/SOR_StatsHolder.h"

#include <cmath>

// Sits on a launch-area trigger. Every physics step it pushes the pucks lying in the area back
// towards the middle of the board; on the player's side (isAI false) it also fires the held puck
// when the finger lifts inside the area, harder the farther the puck was pulled behind the band
// line and the higher the sling-force upgrade. The AI fires its own shots.
class SlingForceController : public engine::Component {
 public:
  static constexpr float kBandLineZ = 2.25f;
  static constexpr float kForcePerLevel = 66.666664f;  // 200 / 3 in single precision
  static constexpr float kPushPerDistance = 25;
  static constexpr float kMinPull = 0.1f;           // pulls shorter than this ...
  static constexpr float kShortPullFactor = 0.05f;  // ... fire with this factor
  static constexpr float kShotDelay = 0.02f;
  static constexpr float kRearmDelay = 0.05f;

  Tamsel::Events::RegisterEvent OnMapLoaded;
  engine::Ref<LevelBuffData> levelBuffData;
  engine::Ref<SOR_SelectedPuckData> selectedUserPuckData;
  engine::Ref<SOR_SelectedPuckData> selectedAiPuckData;
  engine::Ref<SOR_StatsHolder> statsHolder;
  float totalForce = 0;
  float totalShots = 0;
  float startForceStrength = 2000;
  float currentForceStrength = 0;
  float distance = 0;
  engine::Ref<Tamsel::Events::EventObject> OnPlayerSlingReleased;
  bool isAI = false;
  engine::Ref<engine::Transform> puck;
  engine::Ref<engine::Rigidbody> puckrb;
  bool slingReleased = false;
  Kestrune::Attributes::Vector3Reference userShotDirection;

  // The distance of a position from its side's band line.
  static float PullDistance(engine::Vec3 p) { return std::abs(kBandLineZ - std::abs(p.z)); }
  // The acceleration a launch area gives a puck lying at `p` in it, towards the middle.
  static engine::Vec3 PushTowardsMiddle(engine::Vec3 p, bool isAI) {
    return {0, 0, (isAI ? -kPushPerDistance : kPushPerDistance) * PullDistance(p)};
  }

  void onEnable() override;
  void onDisable() override;
  void onPhysicsUpdate() override;
  void onTriggerStay(engine::Collider& other) override;

  void MapLoaded(const Objs& objs);

  static void reflect(engine::TypeRegistry& r);

 private:
  void push(engine::Collider& other);
  void playerLogic(engine::Collider& other);
  engine::Routine shot();

  // Read at the start of each physics step: a release latched since the last step, and the puck
  // held at the last step that saw the pointer down. A frame without a physics step runs the
  // pointer-up callback (which clears the selection) before any step sees the release; the
  // puck remembered here still lets that release fire.
  bool releaseSeen_ = false;
  engine::Ref<engine::Transform> heldAtLastStep_;
};
