/*
 * Turns two score counts into the emission colours of two crowd materials. A score event puts both
 * sides through the same threshold test, and a crossing starts a routine that moves the material's
 * colour over many frames. The round-start event sets the flags and writes the colours directly.
 * The motivated flags remember the last side of the threshold seen, so a score that changes
 * without crossing it starts nothing.
 */
#include "game/presentation/CrowdGlow.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "game/presentation/Emission.h"

void CrowdGlow::onEnable() {
  OnScoreChanged.Register(this, "ScoreChanged");
  OnRoundStart.Register(this, "RoundStart");
}

void CrowdGlow::onDisable() {
  OnScoreChanged.Unregister();
  OnRoundStart.Unregister();
}

void CrowdGlow::ScoreChanged(const Objs&) {
  if (!gameScore) return;
  follow(gameScore->playerScore, isPlayerCrowdMotivated, playerFlashIntensity, playerCrowdMat.get(),
         playerCrowdEmissionColor);
  follow(gameScore->aiScore, isAiCrowdMotivated, aiFlashIntensity, aiCrowdMat.get(),
         aiCrowdEmissionColor);
}

void CrowdGlow::follow(int score, bool& motivated, float& intensity, engine::Material* mat,
                       engine::Color base) {
  // A score going from 6 to 7 turns the flag off and aims for black; going from 7 to 8 it reaches
  // the return below.
  if (score > kMotivatedScore && motivated) {
    motivated = false;
    intensity = 0;
  } else if (score <= kMotivatedScore && !motivated) {
    motivated = true;
    intensity = kGlow;
  } else {
    return;
  }
  if (mat) startRoutine(glowChange(mat, Emission::scaled(base, intensity)));
}

// Blends from the colour the material has now, not from the one it had at the start, so the steps
// compound and most of the change is over long before t reaches 1. At a flashSpeed of 0.002 and 60
// frames a second t needs 500 seconds, yet after 4 seconds this routine alone has cut the
// difference to about 38%.
engine::Routine CrowdGlow::glowChange(engine::Ref<engine::Material> mat, engine::Color target) {
  float t = 0;
  for (bool last = false; !last;) {
    if (t < 1) {
      t += engine::time().deltaTime * flashSpeed;
    } else {
      // One more pass after t has reached 1; lerp caps t, so this pass lands on the target.
      last = true;
    }
    if (engine::Material* m = mat.get())
      m->SetColor(Emission::kProperty, Emission::lerp(m->GetColor(Emission::kProperty), target, t));
    co_await engine::NextFrame{};
  }
}

void CrowdGlow::RoundStart(const Objs&) {
  isPlayerCrowdMotivated = isAiCrowdMotivated = true;
  playerFlashIntensity = aiFlashIntensity = kGlow;
  if (engine::Material* m = playerCrowdMat.get())
    m->SetColor(Emission::kProperty, Emission::scaled(playerCrowdEmissionColor, kGlow));
  if (engine::Material* m = aiCrowdMat.get())
    m->SetColor(Emission::kProperty, Emission::scaled(aiCrowdEmissionColor, kGlow));
}

void CrowdGlow::reflect(engine::TypeRegistry& r) {
  using Self = CrowdGlow;
  r.type<Self, engine::Component>("CrowdGlow")
      .field<&Self::gameScore>("gameScore")
      .field<&Self::OnScoreChanged>("OnScoreChanged")
      .field<&Self::OnRoundStart>("OnRoundStart")
      .field<&Self::flashSpeed>("flashSpeed")
      .field<&Self::playerFlashIntensity>("playerFlashIntensity")
      .field<&Self::aiFlashIntensity>("aiFlashIntensity")
      .field<&Self::minIntensity>("minIntensity")
      .field<&Self::playerCrowdEmissionColor>("playerCrowdEmissionColor")
      .field<&Self::playerCrowdMat>("playerCrowdMat")
      .field<&Self::isPlayerCrowdMotivated>("isPlayerCrowdMotivated")
      .field<&Self::aiCrowdEmissionColor>("aiCrowdEmissionColor")
      .field<&Self::aiCrowdMat>("aiCrowdMat")
      .field<&Self::isAiCrowdMotivated>("isAiCrowdMotivated")
      .handler<&Self::ScoreChanged>("ScoreChanged")
      .handler<&Self::RoundStart>("RoundStart");
}
