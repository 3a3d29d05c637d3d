// The two crowds glow while their side is doing well (a side's score is its pucks at home, so
// six or fewer is doing well) and fade to dark while it is not.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/graphics/Material.h"
#include "game/core/RegisterEvent.h"
#include "game/match/SOR_GameScore.h"

class CrowdGlow : public engine::Component {
 public:
  static constexpr int kMotivatedScore = 6;
  static constexpr float kGlow = 0.7f;

  engine::Ref<SOR_GameScore> gameScore;
  Tamsel::Events::RegisterEvent OnScoreChanged;
  Tamsel::Events::RegisterEvent OnRoundStart;
  float flashSpeed = 0.002f;
  float playerFlashIntensity = kGlow;
  float aiFlashIntensity = kGlow;
  float minIntensity = 0;  // not read
  engine::Color playerCrowdEmissionColor{0, 0, 0, 1};
  engine::Ref<engine::Material> playerCrowdMat;
  bool isPlayerCrowdMotivated = true;
  engine::Color aiCrowdEmissionColor{0, 0, 0, 1};
  engine::Ref<engine::Material> aiCrowdMat;
  bool isAiCrowdMotivated = true;

  void ScoreChanged(const Objs& objs);
  void RoundStart(const Objs& objs);

  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  // Turns `motivated` to match the score and starts a glow change when it turned.
  void follow(int score, bool& motivated, float& intensity, engine::Material* mat,
              engine::Color base);
  engine::Routine glowChange(engine::Ref<engine::Material> mat, engine::Color target);
};
