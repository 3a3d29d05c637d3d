/*
 * Checks text from raw bytes to placed quads: UTF-8 decoding, the size of a laid-out block,
 * wrapping, alignment and font loading. layoutText returns the block size and, when given a
 * vector, also fills in one quad per visible glyph. The layout tests compare measurements with
 * each other instead of fixed pixel counts, so they don't depend on the exact metrics of the font.
 */
#include "engine/render/TextLayout.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

TEST(TextLayoutTest, DecodesUtf8AndReplacesMalformedBytes) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<uint32_t> expected;
  };
  // C3 A9 carries the bits 00011 and 101001, which join to E9. Broken input never stops the
  // decoding: E2 82 before a z gives one replacement for each byte, while F0 9F at the end of the
  // text gives one for both.
  const Case cases[] = {
      {"ascii", "Ab 1", {'A', 'b', ' ', '1'}},
      {"two to four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8F\x86", {0xE9, 0x20AC, 0x1F3C6}},
      {"stray continuation byte", "a\x80z", {'a', 0xFFFD, 'z'}},
      {"sequence broken by ascii", "\xE2\x82z", {0xFFFD, 0xFFFD, 'z'}},
      {"cut off at the end", "ok\xF0\x9F", {'o', 'k', 0xFFFD}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> out;
    decodeUtf8(c.text, out);
    EXPECT_EQ(out, c.expected);
  }
}

class TextLayoutFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto loaded = Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // A machine without this font skips the layout tests instead of failing them.
    if (!loaded) GTEST_SKIP() << loaded.error();
    font = std::move(loaded).value();
  }
  // Passing null for the quads asks for the block size alone.
  Vec2 measure(std::string_view text, TextStyle style = {}) {
    return layoutText(*font, atlas, text, style, nullptr);
  }
  GlyphAtlas atlas;
  std::unique_ptr<Font> font;
};

TEST_F(TextLayoutFontTest, BlockGrowsWithTextLinesAndSize) {
  const Vec2 one = measure("W");
  EXPECT_GT(one.x, 0.f);
  EXPECT_NEAR(measure("WWW").x, 3 * one.x, 0.01f);
  // The default size is 24, so 48 doubles the width; the factor 24 below is that same default.
  EXPECT_NEAR(measure("W", {.size = 48}).x, 2 * one.x, 0.01f);
  // lineHeight is relative to the text size, so it has to be multiplied by 24 to give the step
  // between lines.
  const float lineStep = font->lineHeight() * 24;
  EXPECT_NEAR(measure("W\nW").y, one.y + lineStep, 0.01f);
  EXPECT_NEAR(measure("W\n").y, one.y + lineStep, 0.01f) << "a trailing newline opens a line";
  EXPECT_NEAR(measure("W\nW", {.lineSpacing = 2}).y, one.y + 2 * lineStep, 0.01f);
  const Vec2 empty = measure("");
  EXPECT_EQ(empty.x, 0.f);
  EXPECT_NEAR(empty.y, one.y, 0.01f) << "an empty text is one line high";
  EXPECT_NEAR(measure("W   ").x, one.x, 0.01f) << "trailing spaces take no width";
}

TEST_F(TextLayoutFontTest, WrapsAtSpacesWithinTheWidth) {
  const float word = measure("sling").x;
  // One and a half words leave room for one word but not for two with a space, so three words take
  // three lines.
  const TextStyle narrow{.wrapWidth = word * 1.5f};
  const Vec2 wrapped = measure("sling sling sling", narrow);
  EXPECT_NEAR(wrapped.x, word, 0.01f);
  EXPECT_NEAR(wrapped.y, measure("a\nb\nc").y, 0.01f);
  // A word wider than the wrap width keeps a line of its own instead of being split.
  const Vec2 tooNarrow = measure("sling sling", {.wrapWidth = word * 0.5f});
  EXPECT_NEAR(tooNarrow.x, word, 0.01f);
  EXPECT_NEAR(tooNarrow.y, measure("a\nb").y, 0.01f);
}

TEST_F(TextLayoutFontTest, QuadsFollowTheAlignmentOfEachLine) {
  std::vector<GlyphQuad> quads;
  const Vec2 block = layoutText(*font, atlas, "WWWW\nW", {.hAlign = HAlign::Right}, &quads);
  // Four glyphs and one more; the line break gets no quad.
  ASSERT_EQ(quads.size(), 5u);
  // The short second line ends where the long first line ends.
  EXPECT_NEAR(quads[4].x1, quads[3].x1, 0.5f);
  // Quads carry the distance field's margin around the ink.
  const float margin = Font::kSdfPadding / Font::kBakeEm * 24 + 0.5f;
  // The block's top left corner is the origin and y points up, so glyphs lie between 0 and block.x
  // across and between -block.y and 0 in height.
  for (const GlyphQuad& q : quads) {
    EXPECT_GE(q.x0, -margin);
    EXPECT_LE(q.x1, block.x + margin);
    EXPECT_LE(q.y1, margin);  // the block hangs down from its top edge
    EXPECT_GE(q.y0, -block.y - margin);
  }
  // Emptied first, so that indices 0 to 4 mean the centred layout even if layoutText appends.
  quads.clear();
  layoutText(*font, atlas, "WWWW\nW", {.hAlign = HAlign::Center}, &quads);
  // The middle of the single W must match the middle of the line of four, from the left of quad 0
  // to the right of quad 3.
  EXPECT_NEAR((quads[4].x0 + quads[4].x1) / 2, (quads[0].x0 + quads[3].x1) / 2, 0.5f);
}

TEST(FontTest, MissingOrBrokenFontFileGivesAMessage) {
  const auto missing = Font::load("/nonexistent/font.ttf");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error().find("/nonexistent/font.ttf"), std::string::npos);

  const testing_support::TempContent folder;
  // This file exists and can be read, so the failure has to come from its content.
  folder.write("not_a_font.ttf", "this is not a font file at all");
  const std::string path = folder.dir() + "/not_a_font.ttf";
  const auto broken = Font::load(path);
  EXPECT_FALSE(broken);
  EXPECT_NE(broken.error().find(path), std::string::npos);
}

}  // namespace
}  // namespace engine::render
