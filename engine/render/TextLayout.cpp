/*
 * Turns UTF-8 text into positioned glyph quads in two passes. The bytes are decoded to code
 * points, the first pass splits them into line ranges with widths, and the second walks each range
 * again to place quads once the widest line is known. Measuring is done in em units and multiplied
 * by the font size only on output. Both passes add the same advances and kerning, which keeps
 * measured widths in step with placed glyphs.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

namespace engine::render {

void decodeUtf8(std::string_view text, std::vector<uint32_t>& out) {
  constexpr uint32_t kReplacement = 0xFFFD;
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F, extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F, extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07, extra = 3;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    if (i + extra >= text.size()) {  // sequence cut off by the end of the text
      out.push_back(kReplacement);
      break;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes through 0x2 and 0x82 to 0x20AC.
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      out.push_back(kReplacement);
      // Only the lead byte is consumed, so decoding resumes at the byte that broke the sequence:
      // C3 41 gives U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
}

namespace {

struct Line {
  size_t begin, end;  // code point range, trailing spaces excluded
  float width;
};

}  // namespace

Vec2 layoutText(Font& font, GlyphAtlas& atlas, std::string_view text, const TextStyle& style,
                std::vector<GlyphQuad>* quads) {
  // Scratch kept between calls: text is laid out every frame and should not allocate.
  thread_local std::vector<uint32_t> cps;
  thread_local std::vector<Line> lines;
  cps.clear();
  lines.clear();
  decodeUtf8(text, cps);

  const float size = style.size;
  const float wrap = style.wrapWidth > 0 ? style.wrapWidth / size : 0.f;  // in em

  // Greedy line breaking in em units; a word wider than the wrap width keeps its own line.
  size_t start = 0;
  // The comparison includes cps.size() so that empty text, or text ending in a newline, still
  // yields an empty last line; lines.size() - 1 below relies on there being at least one.
  while (start <= cps.size()) {
    float x = 0;
    size_t breakAt = SIZE_MAX;  // index of the last space on this line
    float widthAtBreak = 0;
    size_t i = start;
    uint32_t prev = 0;
    float inkEnd = 0;  // width without trailing spaces
    bool wrapped = false;
    for (; i < cps.size(); ++i) {
      const uint32_t cp = cps[i];
      if (cp == '\n') break;
      const float advance = font.glyph(cp, atlas).advance + (prev ? font.kerning(prev, cp) : 0.f);
      if (cp == ' ') {
        breakAt = i;
        widthAtBreak = inkEnd;
      } else if (wrap > 0 && x + advance > wrap && breakAt != SIZE_MAX) {
        wrapped = true;
        break;
      }
      x += advance;
      if (cp != ' ') inkEnd = x;
      prev = cp;
    }
    // With a wrap of 5 em and advances of 1 without kerning, "aaa bbb" overflows at the second b.
    // The line becomes {0, 3, 3} and scanning restarts at index 4, so the partial word is measured
    // again.
    if (wrapped) {
      lines.push_back({start, breakAt, widthAtBreak});
      start = breakAt + 1;
      continue;
    }
    size_t end = i;
    while (end > start && cps[end - 1] == ' ')
      --end;
    lines.push_back({start, end, inkEnd});
    if (i >= cps.size()) break;
    start = i + 1;  // past the newline
  }

  float blockWidth = 0;
  for (const Line& l : lines)
    blockWidth = std::max(blockWidth, l.width);
  const float lineStep = font.lineHeight() * style.lineSpacing;
  const float blockHeight =
      font.ascent() - font.descent() + static_cast<float>(lines.size() - 1) * lineStep;

  if (quads) {
    const float alignFactor =
        style.hAlign == HAlign::Left ? 0.f : (style.hAlign == HAlign::Center ? 0.5f : 1.f);
    for (size_t li = 0; li < lines.size(); ++li) {
      const Line& l = lines[li];
      // Lines align within the widest line, not within wrapWidth: a 3 em line in a 7 em block
      // starts at 2 em when centred.
      float x = (blockWidth - l.width) * alignFactor;
      const float baseline = -font.ascent() - static_cast<float>(li) * lineStep;
      uint32_t prev = 0;
      for (size_t i = l.begin; i < l.end; ++i) {
        const uint32_t cp = cps[i];
        if (prev) x += font.kerning(prev, cp);
        const Font::Glyph& g = font.glyph(cp, atlas);
        if (g.visible) {
          // The glyph's v1 goes first because GlyphQuad pairs its v0 with the bottom edge.
          quads->push_back({(x + g.x0) * size, (baseline + g.y0) * size, (x + g.x1) * size,
                            (baseline + g.y1) * size, g.u0, g.v1, g.u1, g.v0});
        }
        x += g.advance;
        prev = cp;
      }
    }
  }
  return {blockWidth * size, blockHeight * size};
}

}  // namespace engine::render
