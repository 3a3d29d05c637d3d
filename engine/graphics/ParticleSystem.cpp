/*
 * Emits, moves and retires particles on the CPU. Each update runs simulate while anything is
 * playing or alive: it ages and moves the living, removes the expired, then emits what bursts and
 * the steady rate call for. Every emission ends in emitOne, which enforces the particle limit.
 * Playback state is the playing flag, the time within the cycle and the fraction of a particle
 * still owed.
 */
#include "engine/graphics/ParticleSystem.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/graphics/RenderRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr Vec3 kGravity{0, -9.81f, 0};

Color lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
}  // namespace

void ParticleSystem::Play() {
  // Playing again while already playing does not restart the cycle; only a stopped system starts
  // from zero.
  if (!playing_) {
    cycleTime_ = 0;
    emitDebt_ = 0;
  }
  playing_ = true;
}

void ParticleSystem::Stop() {
  playing_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i)
    emitOne();
}

float ParticleSystem::random01() {
  // xorshift32: cheap, and separate from the runtime's seeded source.
  if (seed_ == 0) seed_ = static_cast<std::uint32_t>(instanceId()) * 2654435761u | 1u;
  // A zero state would stay zero for ever under these shifts, which is why the seed above has its
  // lowest bit forced on.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  // Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but never reaches
  // 1.
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::emitOne() {
  // At the limit the request is dropped, not queued. Passing this check also means maxParticles is
  // at least 1, so the cast in the reserve cannot wrap.
  if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
  if (particles_.capacity() == 0) particles_.reserve(static_cast<std::size_t>(maxParticles));
  // A direction in the cone: uniform over the cap's area.
  const float cosMax = std::cos(std::clamp(spread, 0.f, 180.f) * kPi / 180.f);
  // Picks the cosine evenly, not the angle, which would crowd particles around the axis. A spread
  // of 180 gives cosMax -1 and so covers the whole sphere.
  const float cosTheta = 1 - random01() * (1 - cosMax);
  // Rounding could leave a tiny negative number under the root; the max prevents a NaN.
  const float sinTheta = std::sqrt(std::max(0.f, 1 - cosTheta * cosTheta));
  const float phi = random01() * 2 * kPi;
  const Vec3 local{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
  const Transform& t = transform();
  Particle p;
  p.position = t.position();
  p.velocity = (t.rotation() * local) * startSpeed;
  // The floor keeps the division by lifetime in colorOf and sizeOf away from zero.
  p.lifetime = std::max(startLifetime, 1e-3f);
  p.size = startSize;
  particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
  if (dt <= 0) return;
  const Vec3 fall = kGravity * (gravityModifier * dt);
  // Runs before emission, so new particles stay at the emitter with age 0 until the next step.
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += fall;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;

  const float cycle = std::max(duration, 1e-3f);
  const float from = cycleTime_, to = cycleTime_ + dt;
  for (const ParticleBurst& b : bursts) {
    // The window includes its start but not its end, so a burst on the boundary between two steps
    // fires once.
    if (b.time >= from && b.time < to) Emit(b.count);
  }
  emitDebt_ += std::max(rateOverTime, 0.f) * dt;
  // Whole particles are emitted and the fraction is carried over. At 10 per second and steps of
  // 0.016 s the debt grows by 0.16; the seventh step reaches 1.12, emits one and keeps 0.12.
  const int owed = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(owed);
  Emit(owed);
  cycleTime_ = to;
  if (cycleTime_ >= cycle) {
    if (!looping) {
      playing_ = false;
      return;
    }
    cycleTime_ = std::fmod(cycleTime_, cycle);
    for (const ParticleBurst& b : bursts) {
      // Fires bursts that fall in the part of the new cycle already entered. With a duration of 1,
      // a step from 0.95 to 1.05 wraps to 0.05, so a burst at time 0 fires now; the next window
      // starts at 0.05 and would miss it.
      if (b.time < cycleTime_) Emit(b.count);
    }
  }
}

Color ParticleSystem::colorOf(const Particle& p) const {
  return lerp(startColor, endColor, std::clamp(p.age / p.lifetime, 0.f, 1.f));
}

float ParticleSystem::sizeOf(const Particle& p) const {
  // endSize is a factor, not a size: a size of 0.1 with endSize 3 is 0.2 at half life and 0.3 at
  // the end.
  return p.size * (1 + (endSize - 1) * std::clamp(p.age / p.lifetime, 0.f, 1.f));
}

void ParticleSystem::onEnable() {
  graphics::registerLive(&graphics::RenderRegistry::particles, *this);
  if (playOnAwake) Play();
}

void ParticleSystem::onDisable() {
  graphics::unregisterLive(&graphics::RenderRegistry::particles, *this);
  Stop();
  // Stop alone would leave living particles frozen in the list, to reappear on the next enable.
  Clear();
}

void ParticleSystem::onUpdate() {
  if (IsAlive()) simulate(time().deltaTime);
}

void ParticleBurst::reflect(TypeRegistry& r) {
  r.type<ParticleBurst>("engine.ParticleBurst")
      .field<&ParticleBurst::time>("time")
      .field<&ParticleBurst::count>("count");
}

void ParticleSystem::reflect(TypeRegistry& r) {
  // Only settings are listed as fields; living particles and playback state are not.
  r.type<ParticleSystem, Component>("engine.ParticleSystem")
      .field<&ParticleSystem::playOnAwake>("playOnAwake")
      .field<&ParticleSystem::looping>("looping")
      .field<&ParticleSystem::duration>("duration")
      .field<&ParticleSystem::rateOverTime>("rateOverTime")
      .field<&ParticleSystem::bursts>("bursts")
      .field<&ParticleSystem::startLifetime>("startLifetime")
      .field<&ParticleSystem::startSpeed>("startSpeed")
      .field<&ParticleSystem::startSize>("startSize")
      .field<&ParticleSystem::endSize>("endSize")
      .field<&ParticleSystem::startColor>("startColor")
      .field<&ParticleSystem::endColor>("endColor")
      .field<&ParticleSystem::gravityModifier>("gravityModifier")
      .field<&ParticleSystem::spread>("spread")
      .field<&ParticleSystem::maxParticles>("maxParticles")
      .field<&ParticleSystem::blend>("blend")
      .operation<&ParticleSystem::Play>("Play")
      .operation<&ParticleSystem::Stop>("Stop")
      .operation<&ParticleSystem::Clear>("Clear")
      .operation<&ParticleSystem::Emit>("Emit");
}

}  // namespace engine
