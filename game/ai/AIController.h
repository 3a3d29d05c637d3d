#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/ai/SOR_SelectedAiLaunchPoint.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "game/core/Variables.h"
#include "game/match/LevelSteps.h"
#include "game/match/SOR_PuckPosTracker.h"
#include "game/match/SOR_SelectedPuckData.h"
#include "game/match/SOR_StatsHolder.h"

#include <vector>

// The opponent on the far half. A decision loop picks a puck of the AI's half, slides it
// kinematically to a launch point, waits and fires it at the target point with the shot strength
// of the levels played; a clearing loop shoves the other pucks out of the launch area. Its pace is
// the player's own (all-time averages) scaled by the tuning values the difficulty rewrites.
//
// Every routine belongs to one round: the round-complete notice stops them all, as does disabling
// or deactivating the component, so nothing of it touches a puck between rounds.
class AIController : public engine::Component {
 public:
  enum class AiState : std::int32_t { idle = 0, puckMovingToLaunchZone = 1, puckShot = 2 };
  using FloatVariable = Kestrune::Attributes::FloatVariable;

  static constexpr float kForcePerLevel = 66.666664f;  // 200/3 in single precision
  static constexpr float kMaxMoveDelay = 0.8f;         // seconds
  static constexpr float kMinLerpSpeed = 2;            // slower averages slide at the fallback
  static constexpr float kFallbackLerpSpeed = 4;       // units per second
  static constexpr float kAfterShotWait = 0.15f;
  static constexpr float kClearingForce = 300;  // newtons, for one physics step

  Tamsel::Events::RegisterEvent OnMapLoaded;
  Tamsel::Events::RegisterEvent OnRoundStart;
  Tamsel::Events::RegisterEvent OnRoundComplete;
  engine::Ref<SOR_PuckPosTracker> aiZonePucks;     // pucks in the AI's half
  engine::Ref<SOR_PuckPosTracker> aiHitZonePucks;  // pucks in the AI's launch area
  engine::Ref<SOR_StatsHolder> aiStatsHolder;
  engine::Ref<SOR_StatsHolder> userStatsHolder;  // its all-time averages set the pace
  // Candidates in the launch area; the last one is never drawn.
  std::vector<engine::Ref<engine::Transform>> launchPoints;
  engine::Ref<engine::Transform> puckTargetZone;
  engine::Ref<SOR_SelectedAiLaunchPoint> selectedAiLaunchPoint;
  engine::Ref<Tamsel::Events::EventObject> OnAiSlingRelease;  // raised at each shot
  engine::Ref<SOR_SelectedPuckData> selectedAiPuck;  // the AI's selection, read by its sling
  float aiDelay = 0.25f;                             // period of the decision loop, seconds
  float aiLerpSpeed = 0;                             // sliding speed of the current move
  float delay = 0;                                   // wait before the current move
  float startAiShootForce = 2500;
  // Shot-strength steps by the number of levels played.
  std::vector<float> currentAiShootForceLevel{kLevelSteps.begin(), kLevelSteps.end()};
  float currentAiShootForce = 0;  // set when the map loads
  float mouseDownTime = 0;        // start of the last move
  float mouseUpTime = 0;          // its end
  float totalTime = 0;
  float totalDistance = 0;
  float totalSpeed = 0;
  std::int32_t totalShots = 0;  // moves started
  bool isRoundComplete = false;
  engine::Ref<FloatVariable> aiPositionAccuracy;  // half-width of the error on the launch x
  engine::Ref<FloatVariable> aiAngleAccuracy;     // half-width of the error on the direction x
  engine::Ref<FloatVariable> aiLerpSpeedMultiplier;
  engine::Ref<FloatVariable> aiMovePuckToLaunchZoneDelay;     // factor on the player's delay
  engine::Ref<FloatVariable> aiMovePuckOutOfLaunchZoneDelay;  // clearing period, seconds
  engine::Ref<FloatVariable> aiShootPuckDelay;                // from arriving to firing, seconds
  engine::Vec3 launchDirection;                               // of the last shot, before the error
  AiState aiState = AiState::idle;

  void onEnable() override;
  // Unlinks; a disabled AI hears no round completion, so its round ends here.
  void onDisable() override;

  // [map, spawn counter]: the shot strength for the levels played.
  void MapLoaded(const Objs& objs);
  void RoundStart(const Objs& objs);
  void RoundComplete(const Objs& objs);

  // The AI's selection (also published in selectedAiPuck when set).
  engine::Transform* selectedPuck() const { return selectedPuck_.get(); }
  engine::Rigidbody* selectedPuckBody() const { return selectedBody_.get(); }

  static void reflect(engine::TypeRegistry& r);

 private:
  engine::Routine decisionLoop();
  engine::Routine move(engine::Vec3 to);
  engine::Routine shot();
  engine::Routine afterShot();
  engine::Routine clearingLoop();

  // Chooses the puck nearest to a drawn launch point; false when nothing could be chosen.
  bool choosePuck();
  void select(engine::Transform* puck);
  void clearSelection();
  // Back to idle with no selection; a puck left kinematic by a stopped move is let go.
  void reset();
  void stopRound();

  engine::RoutineId moveRoutine_ = 0;  // the running move, if any
  // The selection as the AI made it; selectedAiPuck mirrors it.
  engine::Ref<engine::Transform> selectedPuck_;
  engine::Ref<engine::Rigidbody> selectedBody_;
  engine::Ref<engine::Transform> launchPoint_;  // the chosen point, also without the asset
  bool madeKinematic_ = false;         // the selected puck's body was made kinematic by a move
  bool warnedNoLaunchPoints_ = false;  // the decision loop would say it four times a second
};
