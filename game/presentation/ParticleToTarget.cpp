/*
 * Switches its own per-frame work on and off through two events. While enabled, it reads the
 * particles into the shared buffer, moves them and writes them back within one call, so nothing in
 * the buffer has to last between frames.
 */
#include "game/presentation/ParticleToTarget.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

#include <algorithm>
#include <span>

void ParticleToTarget::onCreate() {
  DoActive.Register(this, "Active");
  DoDeactive.Register(this, "Deactive");
  // Starts disabled, which is why the events are registered from creation to destruction: a
  // disabled component must still hear "Active".
  setEnabled(false);
}

void ParticleToTarget::onDestroy() {
  DoActive.Unregister();
  DoDeactive.Unregister();
}

// After the effect's own step, so the particles it moved this frame are drawn in.
void ParticleToTarget::onLateUpdate() {
  engine::ParticleSystem* effect = ps.get();
  const engine::Transform* to = target.get();
  if (!effect || !to) return;
  const int n = effect->GetParticles(buffer_);
  const engine::Vec3 t = to->position();
  for (int i = 0; i < n; ++i) {
    engine::ParticleSystem::Particle& p = buffer_[static_cast<std::size_t>(i)];
    // The share of life left, 1 at birth and 0 at the end: with a lifetime of 2 and an age of 1.5
    // it is 0.25, so a particle read 4 units from the target is written back 1 unit away. A
    // lifetime of 0 gives 0 instead of a division by zero.
    const float left = p.lifetime > 0 ? std::max(p.lifetime - p.age, 0.f) / p.lifetime : 0;
    p.position = t - (t - p.position) * left;
  }
  effect->SetParticles(std::span(buffer_.data(), static_cast<std::size_t>(n)));
}

void ParticleToTarget::reflect(engine::TypeRegistry& r) {
  using Self = ParticleToTarget;
  using ByList = void (Self::*)(const Objs&);
  r.type<Self, engine::Component>("ParticleToTarget")
      .field<&Self::target>("target")
      .field<&Self::ps>("ps")
      .field<&Self::DoActive>("DoActive")
      .field<&Self::DoDeactive>("DoDeactive")
      .handler<static_cast<ByList>(&Self::Active)>("Active")
      .handler<static_cast<ByList>(&Self::Deactive)>("Deactive");
}
