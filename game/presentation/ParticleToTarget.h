// Draws a particle effect's living particles in towards a target: each frame every particle sits
// on the line from where it would be to the target, at the share of its life it has left, so
// it ends its life on the target (coins flying to the wallet). Idle until "Active".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/graphics/ParticleSystem.h"
#include "game/core/RegisterEvent.h"

#include <array>

class ParticleToTarget : public engine::Component {
 public:
  static constexpr int kMaxParticles = 1000;  // read per frame; more are left alone

  engine::Ref<engine::Transform> target;
  engine::Ref<engine::ParticleSystem> ps;
  Tamsel::Events::RegisterEvent DoActive;
  Tamsel::Events::RegisterEvent DoDeactive;

  void Active() { setEnabled(true); }
  void Deactive() { setEnabled(false); }
  void Active(const Objs&) { Active(); }
  void Deactive(const Objs&) { Deactive(); }

  void onCreate() override;
  void onDestroy() override;
  void onLateUpdate() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  // Shared by every instance: only one runs at a time on the main thread.
  static inline std::array<engine::ParticleSystem::Particle, kMaxParticles> buffer_{};
};
