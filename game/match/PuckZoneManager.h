#pragma once

#include "engine/core/Component.h"
#include "game/core/EventObject.h"
#include "game/match/SOR_GameScore.h"
#include "game/match/SOR_PuckPosTracker.h"

// The trigger volume over one half: counts the pucks entering it into the score. The halves meet
// at z = 0, the player's at negative z.
class PuckZoneManager : public engine::Component {
 public:
  enum class ColliderZone : std::int32_t { User = 0, AI = 1 };
  static constexpr int kPuckLayer = 9;

  engine::Ref<SOR_PuckPosTracker> userZonePucks;
  engine::Ref<SOR_PuckPosTracker> aiZonePucks;
  engine::Ref<SOR_GameScore> score;
  engine::Ref<Tamsel::Events::EventObject> OnPuckLeftPlayerZone;
  engine::Ref<Tamsel::Events::EventObject> OnPuckLeftAIZone;
  ColliderZone colliderZone = ColliderZone::User;

  void onCreate() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

  static void reflect(engine::TypeRegistry& r);

 private:
  SOR_PuckPosTracker* tracker(bool ai) const;
  // Writes the count of one side's half as its score (the other side gets the rest).
  void applyCount(bool ai);
};

// The trigger volume over the AI's launch area: lists the pucks inside it.
class HitZone : public engine::Component {
 public:
  engine::Ref<SOR_PuckPosTracker> aiHitZonePucks;

  void onCreate() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

  static void reflect(engine::TypeRegistry& r);
};
