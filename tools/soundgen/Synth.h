// Small synthesis kit for the build-time sound clips: a float buffer that voices are mixed
// into, envelopes, oscillators with gliding pitch, seeded noise and one-pole filters.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace soundgen {

constexpr int kSampleRate = 44100;
constexpr float kPi = 3.14159265358979f;

// Attack (linear, so the start never jumps) then exponential decay with time constant `decay`.
float pluck(float t, float attack, float decay);
// Rises over `attack`, holds, falls over `release` to reach zero at `length` (raised cosines).
float swell(float t, float attack, float release, float length);

// Deterministic white noise in -1..1, so every build writes the same bytes.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  float next();

 private:
  uint32_t state_;
};

class OnePole {
 public:
  // Low-pass with the given cut-off; highPass() gives the complement of the same filter.
  void setCutoff(float hz);
  float lowPass(float x);
  float highPass(float x) { return x - lowPass(x); }

 private:
  float a_ = 1, y_ = 0;
};

// Two-pole band-pass (state-variable form); the centre may move every sample.
class BandPass {
 public:
  float process(float x, float centreHz, float q);

 private:
  float low_ = 0, band_ = 0;
};

class Clip {
 public:
  explicit Clip(float seconds);

  int size() const { return static_cast<int>(samples_.size()); }
  float seconds() const { return static_cast<float>(samples_.size()) / kSampleRate; }
  std::vector<float>& samples() { return samples_; }

  // Adds a tone whose frequency (Hz) and amplitude follow the given functions of time since
  // `start`; `harmonics` weights the 1st, 2nd, ... partials. Phase is integrated so pitch glides
  // stay smooth.
  void addTone(float start, float length, const std::function<float(float)>& frequency,
               const std::function<float(float)>& amplitude, std::vector<float> harmonics = {1});
  // Adds filtered noise shaped by amplitude(t); `shape` turns each white sample into the coloured
  // one (its second argument is the time).
  void addNoise(float start, float length, uint32_t seed,
                const std::function<float(float)>& amplitude,
                const std::function<float(float, float)>& shape);

  // Finishing: removes any DC offset, fades the first and last few milliseconds so the clip
  // starts and ends at rest, and scales it to the given peak (0..1 of full scale).
  void finish(float peak, float fadeInSeconds = 0.002f, float fadeOutSeconds = 0.012f);
  std::vector<int16_t> toPcm16() const;

 private:
  std::vector<float> samples_;
};

}  // namespace soundgen
