/*
 * Loads a TrueType face and turns its glyphs and kerning pairs into em-based values, each worked
 * out once and then served from a map. glyph() bakes a distance bitmap, asks the shared atlas for
 * a slot, writes the pixels there and keeps the box and texture coordinates. The cached
 * coordinates point into the atlas passed on the first request, so the same atlas must be used for
 * the life of the font.
 */
#include "engine/render/Font.h"

#include <fstream>
#include <iterator>
#include <spdlog/spdlog.h>

namespace engine::render {

Result<std::unique_ptr<Font>> Font::load(const std::string& path) {
  using Loaded = Result<std::unique_ptr<Font>>;
  std::ifstream in(path, std::ios::binary);
  if (!in) return Loaded::failure("cannot open font " + path);
  std::unique_ptr<Font> font(new Font());
  // stb_truetype keeps a pointer to these bytes in info_, so data_ must stay unchanged as long as
  // the font is used.
  font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // stb_truetype trusts its input; at least refuse files too short to hold a table directory.
  const int offset =
      font->data_.size() < 64 ? -1 : stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->info_, font->data_.data(), offset)) {
    return Loaded::failure(path + " is not a TrueType font");
  }
  font->scale_ = stbtt_ScaleForMappingEmToPixels(&font->info_, kBakeEm);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font->info_, &ascent, &descent, &gap);
  // Font units straight to em: with 2048 units per em, scale_ is 48 / 2048 and toEm is 1 / 2048.
  const float toEm = font->scale_ / kBakeEm;
  font->ascent_ = ascent * toEm;
  font->descent_ = descent * toEm;
  font->lineGap_ = gap * toEm;
  return font;
}

const Font::Glyph& Font::glyph(uint32_t codepoint, GlyphAtlas& atlas) {
  auto found = glyphs_.find(codepoint);
  if (found != glyphs_.end()) return found->second;

  Glyph g;
  const int index = stbtt_FindGlyphIndex(&info_, static_cast<int>(codepoint));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info_, index, &advance, &bearing);
  g.advance = advance * scale_ / kBakeEm;

  int w = 0, h = 0, xoff = 0, yoff = 0;
  // The outline is stored as 128 and each pixel of distance changes it by 128 / 6, about 21.3.
  // kSdfEdge and kSdfPerPixel depend on these same arguments.
  unsigned char* sdf = stbtt_GetGlyphSDF(&info_, scale_, index, kSdfPadding, 128,
                                         128.f / kSdfPadding, &w, &h, &xoff, &yoff);
  if (sdf) {
    const GlyphAtlas::Slot slot = atlas.allocate(w, h);
    if (slot.ok) {
      atlas.write(slot.x, slot.y, w, h, sdf, w);
      g.visible = true;
      g.x0 = xoff / kBakeEm;
      g.x1 = (xoff + w) / kBakeEm;
      // stb measures yoff downwards from the baseline, so the signs flip: yoff = -36 and h = 40
      // give y1 = 0.75 and y0 = -0.083.
      g.y0 = -(yoff + h) / kBakeEm;
      g.y1 = -yoff / kBakeEm;
      const float inv = 1.f / GlyphAtlas::kSize;
      g.u0 = slot.x * inv;
      g.u1 = (slot.x + w) * inv;
      g.v0 = slot.y * inv;
      g.v1 = (slot.y + h) * inv;
    } else if (!reportedFull_) {
      reportedFull_ = true;
      spdlog::warn("text: the glyph atlas is full; further new glyphs draw as blanks");
    }
    stbtt_FreeSDF(sdf, nullptr);
  }
  // Blank glyphs are cached too, keeping their advance. References handed out stay valid as the
  // map grows, since unordered_map never moves its elements.
  return glyphs_.emplace(codepoint, g).first->second;
}

float Font::kerning(uint32_t left, uint32_t right) {
  // The order of the pair matters, so left fills the high 32 bits and right the low ones.
  const uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
  auto found = kerning_.find(key);
  if (found != kerning_.end()) return found->second;
  const float k =
      stbtt_GetCodepointKernAdvance(&info_, static_cast<int>(left), static_cast<int>(right)) *
      scale_ / kBakeEm;
  kerning_.emplace(key, k);
  return k;
}

}  // namespace engine::render
