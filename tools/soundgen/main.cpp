// gapshot_soundgen: writes the game's sound clips, synthesised from the recipes below, as 16-bit
// mono 44.1 kHz WAV files into the given folder.
#include "engine/audio/WavFile.h"
#include "tools/soundgen/Synth.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace soundgen {
namespace {

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
float note(int midi) {
  return 440.f * std::pow(2.f, (midi - 69) / 12.f);
}

// The band lets go: a low rubbery twang that bends down as the band settles, wobbling, with a
// soft snap of air at the release.
Clip slingRelease() {
  Clip c(0.42f);
  c.addTone(
      0, 0.42f, [](float t) { return 92.f + 120.f * std::exp(-t / 0.035f); },
      [](float t) {
        const float wobble = 1.f + 0.35f * std::exp(-t / 0.12f) * std::sin(2 * kPi * 17 * t);
        return pluck(t, 0.003f, 0.1f) * wobble;
      },
      {1.f, 0.55f, 0.3f, 0.16f, 0.08f});
  OnePole air;
  air.setCutoff(2200);
  c.addNoise(
      0, 0.06f, 11, [](float t) { return 0.35f * pluck(t, 0.001f, 0.012f); },
      [air](float x, float) mutable { return air.lowPass(x); });
  c.finish(0.8f);
  return c;
}

// Puck against puck or wall: a short hollow knock of a few inharmonic partials and a click.
Clip puckHit() {
  Clip c(0.16f);
  const float partials[][3] = {
      {610, 1.f, 0.03f}, {1170, 0.5f, 0.018f}, {1830, 0.3f, 0.011f}, {2690, 0.15f, 0.007f}};
  for (const auto& p : partials) {
    const float f = p[0], a = p[1], decay = p[2];
    c.addTone(
        0, 0.16f, [f](float t) { return f * (1.f - 0.04f * std::exp(-t / 0.01f)); },
        [a, decay](float t) { return a * pluck(t, 0.0008f, decay); });
  }
  OnePole click;
  click.setCutoff(5000);
  c.addNoise(
      0, 0.01f, 23, [](float t) { return 0.5f * pluck(t, 0.0003f, 0.002f); },
      [click](float x, float) mutable { return click.highPass(x); });
  c.finish(0.85f, 0.0005f, 0.01f);
  return c;
}

// A puck passes through the gap: a breathy rising whoosh that opens onto a soft two-note chime.
Clip crossing() {
  Clip c(0.9f);
  BandPass sweep;
  OnePole soften;
  soften.setCutoff(3500);
  c.addNoise(
      0, 0.5f, 37, [](float t) { return 0.5f * swell(t, 0.18f, 0.3f, 0.5f); },
      [sweep, soften](float x, float t) mutable {
        return soften.lowPass(sweep.process(x, 350.f + 10400.f * t * t, 2.2f));
      });
  const int notes[] = {88, 95};  // E6, B6
  for (int i = 0; i < 2; ++i) {
    const float f = note(notes[i]);
    c.addTone(
        0.22f + 0.07f * i, 0.6f, [f](float) { return f; },
        [](float t) { return 0.22f * pluck(t, 0.004f, 0.22f); }, {1.f, 0.12f, 0.05f});
  }
  c.finish(0.6f);
  return c;
}

// A bell-like note: a sine with a few soft overtones and a slow decay.
void bell(Clip& c, float start, float frequency, float level, float decay, float vibrato = 0) {
  c.addTone(
      start, c.seconds() - start,
      [frequency, vibrato](float t) {
        return frequency * (1.f + vibrato * std::min(t / 0.3f, 1.f) * std::sin(2 * kPi * 5.5f * t));
      },
      [level, decay](float t) { return level * pluck(t, 0.004f, decay); },
      {1.f, 0.3f, 0.12f, 0.05f});
}

// Round won: C major rising, the top note held with a little vibrato.
Clip roundWon() {
  Clip c(1.3f);
  const int notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    bell(c, 0.11f * i, note(notes[i]), last ? 0.5f : 0.35f, last ? 0.45f : 0.2f,
         last ? 0.006f : 0.f);
  }
  c.finish(0.75f, 0.002f, 0.08f);
  return c;
}

// Round lost: three soft falling tones in minor, the last sagging in pitch.
Clip roundLost() {
  Clip c(1.2f);
  const int notes[] = {67, 63, 60};  // G4 Eb4 C4
  for (int i = 0; i < 3; ++i) {
    const float f = note(notes[i]);
    const bool last = i == 2;
    c.addTone(
        0.26f * i, 1.2f - 0.26f * i,
        [f, last](float t) { return last ? f * (1.f - 0.03f * std::min(t / 0.6f, 1.f)) : f; },
        [last](float t) { return (last ? 0.45f : 0.35f) * pluck(t, 0.02f, last ? 0.32f : 0.16f); },
        {1.f, 0.0f, 0.11f, 0.0f, 0.04f});  // odd partials: a mellow, hollow tone
  }
  c.finish(0.65f, 0.002f, 0.1f);
  return c;
}

// Interface button: a short, soft tick with a hint of pitch.
Clip button() {
  Clip c(0.07f);
  c.addTone(
      0, 0.07f, [](float t) { return 1500.f - 500.f * std::min(t / 0.02f, 1.f); },
      [](float t) { return pluck(t, 0.0008f, 0.012f); }, {1.f, 0.2f});
  OnePole tick;
  tick.setCutoff(6000);
  c.addNoise(
      0, 0.006f, 51, [](float t) { return 0.3f * pluck(t, 0.0002f, 0.0015f); },
      [tick](float x, float) mutable { return tick.highPass(x); });
  c.finish(0.55f, 0.0005f, 0.01f);
  return c;
}

// Coins: bright metallic dings, bell partial ratios, a quick pair and an echo.
Clip coins() {
  Clip c(0.75f);
  const float starts[] = {0.f, 0.075f, 0.17f};
  const float pitches[] = {note(91), note(96), note(98)};  // G6 C7 D7
  for (int i = 0; i < 3; ++i) {
    const float f = pitches[i];
    const float level = i == 2 ? 0.25f : 0.4f;
    const float ratios[][3] = {{1.f, 1.f, 0.22f}, {2.76f, 0.35f, 0.09f}, {5.4f, 0.15f, 0.04f}};
    for (const auto& r : ratios) {
      const float rf = f * r[0], a = level * r[1], decay = r[2];
      c.addTone(
          starts[i], 0.75f - starts[i], [rf](float) { return rf; },
          [a, decay](float t) { return a * pluck(t, 0.001f, decay); });
    }
  }
  c.finish(0.7f, 0.001f, 0.05f);
  return c;
}

}  // namespace
}  // namespace soundgen

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }
  struct Recipe {
    const char* name;
    soundgen::Clip (*make)();
  };
  const Recipe recipes[] = {
      {"sling_release", soundgen::slingRelease},
      {"puck_hit", soundgen::puckHit},
      {"crossing", soundgen::crossing},
      {"round_won", soundgen::roundWon},
      {"round_lost", soundgen::roundLost},
      {"button", soundgen::button},
      {"coins", soundgen::coins},
  };
  for (const Recipe& r : recipes) {
    const std::string path = (folder / (std::string(r.name) + ".wav")).string();
    auto written = engine::audio::writeWavFile(path, r.make().toPcm16(), soundgen::kSampleRate);
    if (!written) {
      std::fprintf(stderr, "%s\n", written.error().c_str());
      return 1;
    }
  }
  return 0;
}
