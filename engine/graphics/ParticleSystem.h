// A simple emitter: particles leave the object's position in a cone around its up axis, fall
// with gravity, change colour and size over their life and die. Simulated in world space in
// the update, and only while something is emitting or alive, so idle systems cost nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst {
  float time = 0;
  int count = 10;
  static void reflect(TypeRegistry& r);
};

class ParticleSystem : public Component {
 public:
  struct Particle {
    Vec3 position, velocity;
    float age = 0, lifetime = 1, size = 0.1f;
  };

  bool playOnAwake = true;
  bool looping = true;
  float duration = 1;       // seconds per cycle
  float rateOverTime = 10;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  float startLifetime = 1;  // seconds
  float startSpeed = 2;     // world units per second
  float startSize = 0.1f;
  float endSize = 1;  // multiple of the start size at the end of life
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};  // colour at the end of life
  float gravityModifier = 0;   // times (0, -9.81, 0)
  float spread = 25;           // half-angle of the emission cone, degrees (180: all round)
  int maxParticles = 100;
  render::BlendMode blend = render::BlendMode::Additive;

  void Play();
  // Stops emitting; living particles play out.
  void Stop();
  void Clear();
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  // Emitting, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  std::span<const Particle> particles() const { return particles_; }
  // Copies up to out.size() living particles into `out`; how many it copied.
  int GetParticles(std::span<Particle> out) const;
  // Overwrites the first in.size() living particles (no more than are alive) with `in`.
  void SetParticles(std::span<const Particle> in);

  // One step of the simulation (the update calls it with the frame time).
  void simulate(float dt);
  // The colour and size of a particle now.
  Color colorOf(const Particle& p) const;
  float sizeOf(const Particle& p) const;

  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;

  static void reflect(TypeRegistry& r);

 private:
  void emitOne();
  float random01();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;      // fractional particles owed by the rate
  std::uint32_t seed_ = 0;  // own random stream: effects never shift the game's draws
};

}  // namespace engine
