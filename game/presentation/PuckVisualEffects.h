// A puck glows brighter the faster it moves (up to twice its own emission) and sparks when it
// hits something, except from a round's end until half a second into the next.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/core/RegisterEvent.h"

class PuckVisualEffects : public engine::Component {
 public:
  static constexpr float kGlowPeriod = 0.05f;
  static constexpr float kMaxGlow = 2;
  static constexpr float kSettleSeconds = 0.5f;

  Tamsel::Events::RegisterEvent OnRoundStart;
  Tamsel::Events::RegisterEvent OnRoundComplete;
  engine::Ref<engine::Rigidbody> rigidBody;
  engine::Ref<engine::ParticleSystem> particleSys;
  engine::Ref<engine::MeshRenderer> puckRenderer;  // the glowing body
  engine::Color puckEmissionColor{0, 0, 0, 1};     // read at start
  float smoothTime = 0.01f;
  float yVelocity = 0;
  bool doVibrate = false;

  void RoundStart(const Objs& objs);
  void RoundComplete(const Objs& objs);
  // The glow factor now (1 at rest, up to 2).
  float glow() const { return glow_; }

  void onCreate() override;
  void onDestroy() override;
  void onStart() override;
  void onCollisionEnter(const engine::Collision& collision) override;

  static void reflect(engine::TypeRegistry& r);

 private:
  engine::Routine glowLoop();
  engine::Routine settle();
  float glow_ = 0;
};
