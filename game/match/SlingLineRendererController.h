#pragma once

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/physics/components/Collider.h"
#include "game/ai/SOR_SelectedAiLaunchPoint.h"
#include "game/core/Variables.h"
#include "game/match/SOR_SelectedPuckData.h"

#include <vector>

// Sits on a launch-area trigger and shapes that side's elastic band: the band's middle point
// (point 1 of its line) follows the puck in the area, an arrow shows the shot's direction and
// strength, and a muzzle effect sits at the band's middle.
class SlingLineRendererController : public engine::Component {
 public:
  static constexpr int kPuckLayer = 9;
  static constexpr float kBandLineZ = 2.25f;
  static constexpr float kAiArrowDelay = 0.5f;  // seconds in the area before the AI's arrow turns
  static constexpr float kAiArrowTurnRate = 6;

  engine::Ref<SOR_SelectedPuckData> selectedUserPuckData;
  engine::Ref<engine::LineRenderer> lineRenderer;  // the band
  engine::Ref<engine::Template> puckTemplate;      // its root's x scale is the puck size
  engine::Ref<engine::Transform> forwardArrow;
  engine::Ref<engine::Transform> muzzleEffectParticle;
  engine::Vec3 startPos;
  float puckRadius = 0;
  engine::Vec3 modifiedPuckOrigin;
  bool isAI = false;
  Kestrune::Attributes::Vector3Reference userShotDirection;
  float timer = 0;
  engine::Ref<SOR_SelectedAiLaunchPoint> selectedAiLaunchPoint;
  engine::Ref<engine::Transform> aiPuckTargetZone;

  void onStart() override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

  // Point i of the band, or none when there is no band or no such point.
  std::optional<engine::Vec3> BandPoint(std::size_t i) const;

  static void reflect(engine::TypeRegistry& r);

 private:
  void playerBand(engine::Collider& other);
  void aiBand(engine::Collider& other);
  void setBandPoint(std::size_t i, engine::Vec3 p);
  void showArrow(bool visible);
};
