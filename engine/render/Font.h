// A TrueType face whose glyphs are baked on first use as signed-distance bitmaps into the shared
// glyph atlas, so one bake serves every size. Metrics are in em units (1 = the font size).
// Internal to engine/render.
#pragma once

#include "engine/core/Result.h"
#include "engine/render/GlyphAtlas.h"

#include <cstdint>
#include <memory>
#include <stb/stb_truetype.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::render {

class Font {
 public:
  static constexpr float kBakeEm = 48.f;  // pixels per em in the atlas
  static constexpr int kSdfPadding = 6;   // distance range either side of the outline, pixels
  // Atlas value at the outline, and its change per baked pixel of distance.
  static constexpr float kSdfEdge = 128.f / 255.f;
  static constexpr float kSdfPerPixel = (128.f / kSdfPadding) / 255.f;

  struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // ink box from the pen on the baseline, y up
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 at the top edge
    float advance = 0;
    bool visible = false;
  };

  static Result<std::unique_ptr<Font>> load(const std::string& path);

  const Glyph& glyph(uint32_t codepoint, GlyphAtlas& atlas);
  float kerning(uint32_t left, uint32_t right);

  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative: below the baseline
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }

 private:
  Font() = default;

  std::vector<unsigned char> data_;
  stbtt_fontinfo info_{};
  float scale_ = 0;  // font units to baked pixels
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  std::unordered_map<uint64_t, float> kerning_;
  bool reportedFull_ = false;
};

}  // namespace engine::render
