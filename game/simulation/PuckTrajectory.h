// The aim preview: while the player pulls a puck back, a bare copy of it (body and collider, no
// game components) is given the push the sling would give at that moment and stepped in the
// simulation scene among copies of the board's fixed and moving obstacles; dots from the object
// pool mark its way up to where it comes to rest. The launch areas push the copy towards the
// middle as they push pucks, sparing it just after the shot as the sling spares its own puck.
#pragma once

#include "engine/core/ContentLoader.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/match/SOR_SelectedPuckData.h"
#include "game/match/SlingForceController.h"
#include "game/simulation/TrajectorySimulation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine

namespace Tamsel::Simulation {

class PuckTrajectory;

// On the pucks of the main scene and on their copy: knows how to give itself the sling's push.
class PuckController : public engine::Component, public ISimulatable {
 public:
  engine::Ref<engine::Rigidbody> rb;  // the object's own body when not set
  ForceData executeForce;

  void onCreate() override;
  void Execute() override;

  static void reflect(engine::TypeRegistry& r);
};

class PuckTrajectory : public TrajectorySimulation<PuckController, BallMarker> {
 public:
  engine::Ref<SOR_SelectedPuckData> selectedUserPuckData;
  engine::Ref<SlingForceController> sling;  // the player's launch area
  engine::Ref<engine::Template> dotTemplate;
  std::string poolTag = "TrajectoryDot";
  float dotSpacing = 0.35f;  // path length between dots
  // Without a saved choice the preview shows where this is set (the first arena).
  bool onByDefault = false;
  // A new preview only when the held puck moved or turned this much since the last one.
  float refreshDistance = 0.01f;

  static constexpr const char* kSettingKey = "aimPreview";  // -1 or absent: onByDefault
  bool previewShown() const;

  void onCreate() override;
  void onDisable() override;
  void onUpdate() override;

  void PrepareScene() override;
  void BeforeSimulationStep() override;
  void SyncObject(engine::InstanceId id) override;
  std::optional<BallMarker> CreateMarker(engine::InstanceId id,
                                         std::vector<BallMarker>& list) override;
  void SimulationCompleted(PuckController* reference, std::vector<BallMarker> list,
                           engine::Object* caller) override;

  // The dots now on show, in order along the way. Shown only where frames are presented.
  const std::vector<engine::Ref<engine::SceneObject>>& dots() const { return dots_; }
  // The copy's resting point of the last completed preview.
  engine::Vec3 predictedRest() const {
    return markers.empty() ? engine::Vec3{} : markers.back().point;
  }

  static void reflect(engine::TypeRegistry& r);

 private:
  struct LaunchArea {
    engine::Ref<SlingForceController> sling;
    engine::Ref<engine::BoxCollider> box;
  };
  // Where a launch area pushes the copy during one prediction: its box on the board, widened by
  // the copy's radius.
  struct PushRegion {
    engine::Vec3 centre;
    float reachX = 0;
    float reachZ = 0;
    bool isAI = false;
  };
  struct Mirror {
    engine::Ref<engine::Collider> source;
    engine::Ref<engine::SceneObject> copy;
    std::uint32_t sourcePose = 0;  // the source's pose version the copy was last matched to
  };
  PuckController* makeCopy(const PuckController& puck);
  void mirrorObstacles(engine::Scene& from, engine::Scene& to);
  void syncMirrors();
  void findPushRegions(const PuckController& copy);
  void showDots(const std::vector<BallMarker>& list);
  void hideDots(std::size_t keep = 0);
  bool wantsPreview(engine::Transform*& held, engine::Vec3& force) const;

  engine::Ref<PuckController> copy_;
  std::vector<Mirror> mirrors_;
  std::vector<LaunchArea> launchAreas_;
  std::vector<PushRegion> pushRegions_;
  int simulatedSteps_ = 0;
  std::vector<engine::Ref<engine::SceneObject>> dots_;
  bool running_ = false;
  engine::Vec3 lastPosition_;
  engine::Vec3 lastForce_;
};

}  // namespace Tamsel::Simulation
