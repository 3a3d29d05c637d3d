/*
 * Builds sound clips as float samples and converts them to 16-bit integers. addTone() and
 * addNoise() add onto what the clip already holds, so voices can overlap and their sum may pass
 * full scale. finish() belongs after the last voice, because it sets the gain from the loudest
 * sample present, and toPcm16() comes last. The filters keep state between samples, so each
 * separate signal needs its own instance.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

float pluck(float t, float attack, float decay) {
  if (t < 0) return 0;
  // Both pieces give 1 at t = attack. With attack 0 this branch is never taken, so nothing divides
  // by zero.
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

float swell(float t, float attack, float release, float length) {
  if (t < 0 || t >= length) return 0;
  // Attack is tested before release, so the two should fit within length; if they overlap, the
  // level jumps where the attack ends.
  if (t < attack) return 0.5f - 0.5f * std::cos(kPi * t / attack);
  const float toEnd = length - t;
  if (toEnd < release) return 0.5f - 0.5f * std::cos(kPi * toEnd / release);
  return 1;
}

// A state of 0 would stay 0 for good, which is why the constructor swaps seed 0 for 1; the shifts
// never turn a nonzero state into 0.
float Noise::next() {
  // xorshift32
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // Dividing by 2^31 maps the 32-bit state to 0..2, and the subtraction centres it on 0.
  return static_cast<float>(state_) / 2147483648.f - 1.f;
}

void OnePole::setCutoff(float hz) {
  // The share of the gap to the input that y_ closes per sample: about 0.0028 at 20 Hz, nearer 1
  // as the cut-off rises.
  a_ = 1.f - std::exp(-2.f * kPi * hz / kSampleRate);
}

float OnePole::lowPass(float x) {
  y_ += a_ * (x - y_);
  return y_;
}

float BandPass::process(float x, float centreHz, float q) {
  // The cap at a sixth of the sample rate, 7350 Hz, keeps f at or below 2 sin(pi / 6) = 1.
  const float f = 2.f * std::sin(kPi * std::min(centreHz, kSampleRate / 6.f) / kSampleRate);
  const float damping = 1.f / std::max(q, 0.5f);
  // The order matters: low_ uses the previous band_, and high uses the new low_.
  low_ += f * band_;
  const float high = x - low_ - damping * band_;
  band_ += f * high;
  return band_;
}

Clip::Clip(float seconds) : samples_(static_cast<size_t>(seconds * kSampleRate), 0.f) {}

void Clip::addTone(float start, float length, const std::function<float(float)>& frequency,
                   const std::function<float(float)>& amplitude, std::vector<float> harmonics) {
  const int first = std::max(0, static_cast<int>(start * kSampleRate));
  const int last = std::min(size(), static_cast<int>((start + length) * kSampleRate));
  // A tone cut off before it has died away would click: fade its last 5 ms.
  const int release = static_cast<int>(0.005f * kSampleRate);
  // Phase counts whole cycles, so a partial only multiplies it. It is a double because rounding
  // errors would add up over a long tone.
  double phase = 0;
  for (int i = first; i < last; ++i) {
    const float t = static_cast<float>(i - first) / kSampleRate;
    const float f = frequency(t);
    phase += static_cast<double>(f) / kSampleRate;
    // release is 220 samples, so the factor stays 1 until 220 remain and ends at 1/220.
    const float a = amplitude(t) * std::min(1.f, static_cast<float>(last - i) / release);
    // Skipping comes after the phase update, so a silent stretch does not shift the wave that
    // follows.
    if (a == 0.f) continue;
    float v = 0;
    for (size_t h = 0; h < harmonics.size(); ++h) {
      // Partials above a third of the sample rate would fold back as harsh aliases.
      if (f * static_cast<float>(h + 1) > kSampleRate / 3.f) break;
      v += harmonics[h] * static_cast<float>(std::sin(2.0 * kPi * phase * (h + 1)));
    }
    samples_[static_cast<size_t>(i)] += a * v;
  }
}

void Clip::addNoise(float start, float length, uint32_t seed,
                    const std::function<float(float)>& amplitude,
                    const std::function<float(float, float)>& shape) {
  Noise noise(seed);
  const int first = std::max(0, static_cast<int>(start * kSampleRate));
  const int last = std::min(size(), static_cast<int>((start + length) * kSampleRate));
  for (int i = first; i < last; ++i) {
    const float t = static_cast<float>(i - first) / kSampleRate;
    // shape runs once per sample in time order, so it can carry a filter's state along.
    samples_[static_cast<size_t>(i)] += amplitude(t) * shape(noise.next(), t);
  }
}

void Clip::finish(float peak, float fadeInSeconds, float fadeOutSeconds) {
  if (samples_.empty()) return;
  // A high-pass at 20 Hz takes out DC and sub-audible drift.
  OnePole dc;
  dc.setCutoff(20.f);
  for (float& s : samples_)
    s = dc.highPass(s);

  const int n = size();
  // Each fade takes at most half the clip, so the two never overlap in a very short one.
  const int fadeIn = std::min(n / 2, static_cast<int>(fadeInSeconds * kSampleRate));
  const int fadeOut = std::min(n / 2, static_cast<int>(fadeOutSeconds * kSampleRate));
  for (int i = 0; i < fadeIn; ++i)
    samples_[static_cast<size_t>(i)] *= static_cast<float>(i) / fadeIn;
  for (int i = 0; i < fadeOut; ++i) {
    samples_[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(i) / fadeOut;
  }

  // The peak is measured after the filter and fades, since both change it; a silent clip is left
  // alone to avoid dividing by zero.
  float loudest = 0;
  for (float s : samples_)
    loudest = std::max(loudest, std::abs(s));
  if (loudest > 0) {
    const float gain = peak / loudest;
    for (float& s : samples_)
      s *= gain;
  }
}

std::vector<int16_t> Clip::toPcm16() const {
  std::vector<int16_t> out(samples_.size());
  for (size_t i = 0; i < samples_.size(); ++i) {
    const float s = std::clamp(samples_[i], -1.f, 1.f);
    // Scaling by 32767 keeps +1 within int16_t, and -1 becomes -32767.
    out[i] = static_cast<int16_t>(std::lround(s * 32767.f));
  }
  return out;
}

}  // namespace soundgen
