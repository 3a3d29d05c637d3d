/*
 * Draws small scenes, interface elements and images into the fixture's hidden 160 x 120 window and
 * checks the pixels that come back. A drawing test records a frame from beginFrame to endFrame,
 * with lighting and camera set before the 3D draws that use them, and then takes an Image from
 * readPixels. Expected places of world points come from toPixel, fed with the same matrices the
 * camera got, and are looked up through the fixture's pixel(), so both sides count y from the
 * bottom. The transform and image-file tests at the edges of this need no window and run without a
 * GL context.
 */
#include "engine/platform/Renderer.h"
#include "tests/engine/platform/RenderFixture.h"
#include "tests/support/Headless.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine::render {
namespace {

using testing::RenderTest;

// Dark enough that bright() rejects it, and grey so that tests for a red or green surplus reject
// it too.
constexpr Color kBackground{0.1f, 0.1f, 0.1f, 1};
constexpr float kAspect = static_cast<float>(RenderTest::kWidth) / RenderTest::kHeight;

// The camera sits on -z and looks along +z, so a larger z is farther away. The world origin is the
// look-at target and lands in the middle of the frame, at (80, 60).
const Mat4 kView = Mat4::lookAt({0, 0, -6}, {0, 0, 0});
const Mat4 kProjection = Mat4::perspective(40, kAspect, 0.1f, 50);

// Where a world point lands in the frame, in pixels from the bottom-left.
Vec2 toPixel(const Mat4& viewProjection, Vec3 p) {
  // Normalised coordinates run from -1 to 1 across the frame: ndc.x = 0 gives (0 + 0.5) * 160 =
  // 80. A point at ndc.x = 1 gives 160, one past the last column, so probes have to lie inside the
  // view before they are cast to int.
  const Vec3 ndc = viewProjection.projectPoint(p);
  return {(ndc.x * 0.5f + 0.5f) * RenderTest::kWidth, (ndc.y * 0.5f + 0.5f) * RenderTest::kHeight};
}

// Alpha is ignored. For kBackground a channel is expected at 0.1 * 255, rounded to 26, so the
// default tolerance accepts 23 to 29.
bool near(Rgba8 c, Color expected, int tolerance = 3) {
  auto ok = [&](uint8_t v, float e) { return std::abs(v - std::lround(e * 255)) <= tolerance; };
  return ok(c.r, expected.r) && ok(c.g, expected.g) && ok(c.b, expected.b);
}

// All three channels must be high, which picks out white text and shapes while saturated red,
// green or blue never counts, however strong.
bool bright(Rgba8 c) {
  return c.r > 200 && c.g > 200 && c.b > 200;
}

// Bright pixels inside [x0, x1) x [y0, y1) of the frame (y from the bottom).
int countBright(const Image& image, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x)
      n += bright(RenderTest::pixel(image, x, y));
  }
  return n;
}

// Starts inside out, with minimums above any frame coordinate used here and maximums at -1, so the
// first pixel found sets all four sides. Both ends are inclusive pixel indices: columns 10 to 13
// give x1 - x0 = 3 and cx() = 11.5. Check empty() first, because the centre of an empty box is a
// meaningless 524287.5.
struct Box2 {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  bool empty() const { return x1 < 0; }
  float cx() const { return (x0 + x1) * 0.5f; }
  float cy() const { return (y0 + y1) * 0.5f; }
};

// Scans the whole frame, so a test using it must draw nothing bright besides the thing it
// measures.
Box2 brightBounds(const Image& image) {
  Box2 b;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!bright(RenderTest::pixel(image, x, y))) continue;
      b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
      b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
    }
  }
  return b;
}

// No specular part, so a highlight cannot lift green and blue and spoil the checks that compare
// them with red.
const Material kRed{.baseColor = {0.9f, 0.1f, 0.1f, 1}, .specular = 0};

// --- The scene a match frame is made of, through every way to the window ---

struct TargetCase {
  const char* name;
  RendererSettings settings;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const TargetCase& c, std::ostream* os) {
  *os << c.name;
}

class SceneTest : public RenderTest, public ::testing::WithParamInterface<TargetCase> {
 protected:
  // Replaces the base SetUp rather than extending it, so one window is opened, with the case's
  // settings. If open() skips or fails there, GoogleTest does not run the test body and renderer
  // is not touched.
  void SetUp() override { open(GetParam().settings); }
};

// Every position below is in window pixels, so all target settings have to deliver the same 160 x
// 120 picture, whatever resolution the scene itself is rendered at.
TEST_P(SceneTest, LitBoxLineAndLabelAppearWhereExpected) {
  Renderer& r = *renderer;
  r.beginFrame(kBackground);
  r.setLighting({.direction = {0.3f, -0.6f, 1}, .shadows = false});
  r.setCamera(kView, kProjection);
  r.drawMesh(r.primitive(Primitive::Box), kRed,
             Mat4::trs({0, 0.3f, 0}, Quat::euler({25, 35, 0}), Vec3::one() * 1.4f));
  const Vec3 line[] = {{-3, -1.5f, 0}, {3, -1.5f, 0}};
  r.drawLine(line, {.width = 0.25f, .color = {0.1f, 0.9f, 0.2f, 1}});
  // The rectangle is x, y, width, height: it covers columns 4 to 63 and rows 80 to 115, the same
  // area countBright searches further down.
  r.drawText("Hi", {.size = 28}, {4, 80, 60, 36});
  r.endFrame();
  const Image frame = r.readPixels();

  const Mat4 viewProjection = kProjection * kView;
  const Vec2 centre = toPixel(viewProjection, {0, 0.3f, 0});
  const Rgba8 box = pixel(frame, static_cast<int>(centre.x), static_cast<int>(centre.y));
  EXPECT_GT(box.r, 90);
  EXPECT_LT(box.g, box.r / 3);
  EXPECT_LT(box.b, box.r / 3);

  // Lighting: the faces turned to the sun and the ones turned away differ clearly.
  int darkest = 255, brightest = 0;
  // A pixel counts as part of the box when red clearly outweighs green. Background at (26, 26, 26)
  // fails since 26 > 72 is false, and so do white text and the green line. If no red pixel exists,
  // brightest - darkest is 0 - 255 and the expectation fails as it should.
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const Rgba8 c = pixel(frame, x, y);
      if (c.r > 2 * c.g + 20)
        darkest = std::min<int>(darkest, c.r), brightest = std::max<int>(brightest, c.r);
    }
  }
  EXPECT_GT(brightest - darkest, 40);

  // Both ends of the line share y and z, so x = 2 gives a point on its centre line, well to the
  // side of the box.
  const Vec2 onLine = toPixel(viewProjection, {2.f, -1.5f, 0});
  const Rgba8 green = pixel(frame, static_cast<int>(onLine.x), static_cast<int>(onLine.y));
  EXPECT_GT(green.g, 180);
  EXPECT_LT(green.r, 80);

  EXPECT_GT(countBright(frame, 4, 80, 64, 116), 20) << "the label";
  // Exactly zero is possible because the box may reach into this area but is never bright. The
  // check catches glyphs that run out of the label's rectangle.
  EXPECT_EQ(countBright(frame, 64, 80, 110, 116), 0) << "right of the label";
  EXPECT_TRUE(near(pixel(frame, 150, 100), kBackground)) << "background";
}

// The cases vary the route to the window: straight, through multisampling, through a smaller or
// larger scene target, and without a shadow map. The names become part of the test names, where
// GoogleTest accepts just letters, digits and underscores and needs them to be unique.
INSTANTIATE_TEST_SUITE_P(
    Targets, SceneTest,
    ::testing::Values(TargetCase{"direct", {.renderScale = 1, .msaaSamples = 0}},
                      TargetCase{"multisampled", {.renderScale = 1, .msaaSamples = 4}},
                      TargetCase{"half_scale", {.renderScale = 0.5f, .msaaSamples = 0}},
                      TargetCase{"half_scale_multisampled",
                                 {.renderScale = 0.5f, .msaaSamples = 4}},
                      TargetCase{"supersampled", {.renderScale = 2, .msaaSamples = 0}},
                      TargetCase{"no_shadow_map", {.msaaSamples = 0, .shadowMapSize = 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Meshes ---

TEST_F(RenderTest, MirroredAndTurnedMeshesStayVisible) {
  // The first matrix has a negative determinant and reverses the winding of the triangles; the
  // half turn and the double flip have a positive one and keep it. Back-face culling therefore has
  // to follow the sign of the determinant: flipping for any negative scale would break the third
  // case, and never flipping would break the first.
  const Mat4 transforms[] = {
      Mat4::scaling({-1, 1, 1}),
      Mat4::trs({}, Quat::euler({0, 180, 0}), Vec3::one()),
      Mat4::scaling({1, -1, -1}),
  };
  for (const Mat4& world : transforms) {
    renderer->beginFrame(kBackground);
    renderer->setCamera(kView, kProjection);
    renderer->drawMesh(renderer->primitive(Primitive::Box), kRed, world);
    renderer->endFrame();
    const Rgba8 c = pixel(renderer->readPixels(), kWidth / 2, kHeight / 2);
    EXPECT_GT(c.r, 60);
    EXPECT_LT(c.g, 30);
  }
}

TEST_F(RenderTest, SunShadowFallsAwayFromTheLight) {
  // A white floor seen from above, a box floating over its centre, the sun coming from -x.
  const Mat4 view = Mat4::lookAt({0, 8, 0}, {0, 0, 0}, Vec3::forward());
  const Mat4 projection = Mat4::orthographic(3, kAspect, 0.1f, 20);
  const Material floor{.baseColor = {0.9f, 0.9f, 0.9f, 1}, .specular = 0};
  // Both variants record the same scene and differ in the shadows flag alone, which makes their
  // pixels directly comparable.
  auto drawWith = [&](bool shadows) {
    renderer->beginFrame(kBackground);
    renderer->setLighting({.direction = {1, -1, 0}, .shadows = shadows, .shadowStrength = 1});
    renderer->setCamera(view, projection);
    renderer->drawMesh(renderer->primitive(Primitive::Plane), floor, Mat4::identity());
    renderer->drawMesh(renderer->primitive(Primitive::Box), kRed,
                       Mat4::trs({0, 1, 0}, {}, Vec3::one() * 0.5f));
    renderer->endFrame();
    return renderer->readPixels();
  };
  const Mat4 viewProjection = projection * view;
  // Light travels along (1, -1, 0), so it moves one unit in +x for each unit it falls. The box
  // centre at (0, 1, 0) therefore casts its shadow around (1, 0, 0), while the mirrored point at x
  // = -1 stays lit.
  const Vec2 shadowed = toPixel(viewProjection, {1, 0, 0});
  const Vec2 lit = toPixel(viewProjection, {-1, 0, 0});

  const Image with = drawWith(true);
  const Rgba8 dark = pixel(with, static_cast<int>(shadowed.x), static_cast<int>(shadowed.y));
  const Rgba8 light = pixel(with, static_cast<int>(lit.x), static_cast<int>(lit.y));
  EXPECT_LT(dark.g + 60, light.g);

  // Repeating the probe without shadows proves that the dark pixel was floor in shadow and not the
  // red box, whose green channel is low as well. A flat matt floor under a directional light has
  // one brightness everywhere, so the two points must agree.
  const Image without = drawWith(false);
  const Rgba8 plain = pixel(without, static_cast<int>(shadowed.x), static_cast<int>(shadowed.y));
  EXPECT_NEAR(plain.g, light.g, 4);
}

TEST_F(RenderTest, ShadowFollowsACasterThatMoved) {
  const Mat4 view = Mat4::lookAt({0, 8, 0}, {0, 0, 0}, Vec3::forward());
  const Mat4 projection = Mat4::orthographic(3, kAspect, 0.1f, 20);
  const Mat4 viewProjection = projection * view;
  // Renders a full frame with the box at boxAt and returns the green value of the floor at probe.
  // The shadows flag stays at its default, which the last expectation needs to be on.
  auto brightnessUnder = [&](Vec3 boxAt, Vec3 probe) {
    renderer->beginFrame(kBackground);
    renderer->setLighting({.direction = {1, -1, 0}, .shadowStrength = 1});
    renderer->setCamera(view, projection);
    renderer->drawMesh(renderer->primitive(Primitive::Plane),
                       {.baseColor = {0.9f, 0.9f, 0.9f, 1}, .specular = 0}, Mat4::identity());
    renderer->drawMesh(renderer->primitive(Primitive::Box), kRed,
                       Mat4::trs(boxAt, {}, Vec3::one() * 0.5f));
    renderer->endFrame();
    const Vec2 p = toPixel(viewProjection, probe);
    return pixel(renderer->readPixels(), static_cast<int>(p.x), static_cast<int>(p.y)).g;
  };
  const int shadowed = brightnessUnder({0, 1, 0}, {1, 0, 0});
  // Exact equality holds a renderer that reuses shadow work between identical frames to the same
  // result. The next line then requires that a moved caster is not answered with the old shadow:
  // at z = 1.5 the shadow lands around (1, 0, 1.5), off the probe.
  EXPECT_EQ(brightnessUnder({0, 1, 0}, {1, 0, 0}), shadowed) << "unchanged frame, same shadow";
  EXPECT_GT(brightnessUnder({0, 1, 1.5f}, {1, 0, 0}), shadowed + 60) << "the shadow moved away";
}

TEST_F(RenderTest, ContactShadowDarkensTheSurfaceUnderIt) {
  const Mat4 view = Mat4::lookAt({0, 8, 0}, {0, 0, 0}, Vec3::forward());
  const Mat4 projection = Mat4::orthographic(3, kAspect, 0.1f, 20);
  renderer->beginFrame(kBackground);
  // With sun shadows off, any darkening found below comes from the contact shadows.
  renderer->setLighting({.shadows = false});
  renderer->setCamera(view, projection);
  renderer->drawMesh(renderer->primitive(Primitive::Plane),
                     {.baseColor = {0.9f, 0.9f, 0.9f, 1}, .specular = 0}, Mat4::identity());
  renderer->drawContactShadow({-1, 0, 0}, 0.5f, 0.8f);
  renderer->drawContactShadow({1, 0, 0}, 0.5f, 0.8f);
  renderer->endFrame();
  const Image frame = renderer->readPixels();
  const Mat4 viewProjection = projection * view;
  // Probing both centres shows that the second disc is not lost when the two share a draw call.
  // The comparison point lies 1.2 away in z, well outside a disc of size 0.5, on equally lit
  // floor.
  for (float x : {-1.f, 1.f}) {
    const Vec2 under = toPixel(viewProjection, {x, 0, 0});
    const Vec2 beside = toPixel(viewProjection, {x, 0, 1.2f});
    EXPECT_LT(pixel(frame, static_cast<int>(under.x), static_cast<int>(under.y)).g + 60,
              pixel(frame, static_cast<int>(beside.x), static_cast<int>(beside.y)).g);
  }
  EXPECT_EQ(renderer->stats().drawCalls, 2) << "the floor, and one draw for both discs";
}

TEST_F(RenderTest, LaterCameraClearsDepthOnlyWhenAsked) {
  // The second box is behind the first, so the depth left by the first pass hides it and the
  // centre stays blue. When depth is cleared, the red box has nothing to lose against and covers
  // the blue one although it is farther away. The materials are unlit so that lighting cannot
  // shift the comparison.
  for (bool clearDepth : {false, true}) {
    renderer->beginFrame(kBackground);
    renderer->setCamera(kView, kProjection);
    renderer->drawMesh(renderer->primitive(Primitive::Box),
                       {.baseColor = {0.1f, 0.1f, 0.9f, 1}, .unlit = true},
                       Mat4::trs({0, 0, -3}, {}, Vec3::one()));  // near: fills the centre
    renderer->setCamera(kView, kProjection, {.clearDepth = clearDepth});
    renderer->drawMesh(renderer->primitive(Primitive::Box),
                       {.baseColor = {0.9f, 0.1f, 0.1f, 1}, .unlit = true},
                       Mat4::trs({0, 0, 3}, {}, Vec3::one()));  // far, behind the first
    renderer->endFrame();
    const Rgba8 c = pixel(renderer->readPixels(), kWidth / 2, kHeight / 2);
    EXPECT_EQ(c.r > c.b, clearDepth);
  }
}

// See-through draws go far to near, unless the pass keeps them in the order recorded (an
// interface lying in the scene, whose later parts cover earlier ones).
TEST_F(RenderTest, SeeThroughDrawsKeepTheirRecordedOrderOnlyWhenThePassSaysSo) {
  const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // The colours passed in have full alpha, so whichever square is drawn last decides the pixel
  // outright.
  const auto square = [&](float z, Color color) {
    const Vec3 corners[4] = {{-1, -1, z}, {1, -1, z}, {1, 1, z}, {-1, 1, z}};
    renderer->drawQuad3D(corners, uvs, color);
  };
  // Sorted far to near, blue at z = 1 goes first and red at z = 0 ends on top. In recorded order
  // red goes first and blue covers it, which also requires that the near square does not block the
  // far one through the depth buffer.
  for (const bool recorded : {false, true}) {
    renderer->beginFrame(kBackground);
    renderer->setCamera(kView, kProjection, {.recordedOrder = recorded});
    square(0, {1, 0, 0, 1});  // near, recorded first
    square(1, {0, 0, 1, 1});  // far, recorded last
    renderer->endFrame();
    const Rgba8 c = pixel(renderer->readPixels(), kWidth / 2, kHeight / 2);
    EXPECT_EQ(c.b > c.r, recorded) << "recorded order: " << recorded;
  }
}

TEST_F(RenderTest, SeeThroughMaterialBlendsWithWhatIsBehind) {
  renderer->beginFrame(Color{0, 0, 0, 1});
  renderer->setCamera(kView, kProjection);
  renderer->drawMesh(renderer->primitive(Primitive::Quad),
                     {.baseColor = {1, 1, 1, 0.5f}, .unlit = true, .blend = BlendMode::Alpha},
                     Mat4::scaling({3, 3, 1}));
  renderer->endFrame();
  const Rgba8 c = pixel(renderer->readPixels(), kWidth / 2, kHeight / 2);
  // White at half alpha over black is 0.5 * 255 = 127.5. The narrow tolerance also pins down that
  // stored values are blended directly: blending in linear light and encoding to sRGB afterwards
  // would give about 188.
  EXPECT_NEAR(c.r, 128, 4);
}

TEST_F(RenderTest, TextInTheSceneShowsFacingTheCamera) {
  const Mat4 view = Mat4::lookAt({4, 3, -4}, {0, 0, 0});
  renderer->beginFrame(kBackground);
  renderer->setCamera(view, kProjection);
  // Centre and middle alignment put the middle of the text on the transform's origin, so the ink
  // has to surround the pixel of the world origin. A few pixels of tolerance are needed because
  // ink is rarely centred exactly in its line.
  const TextStyle style{.size = 1.2f, .hAlign = HAlign::Center, .vAlign = VAlign::Middle};
  renderer->drawText3D("88", style, Mat4::identity(), true);
  renderer->endFrame();
  const Box2 b = brightBounds(renderer->readPixels());
  ASSERT_FALSE(b.empty());
  const Vec2 origin = toPixel(kProjection * view, {0, 0, 0});
  EXPECT_NEAR(b.cx(), origin.x, 4);
  EXPECT_NEAR(b.cy(), origin.y, 4);
  EXPECT_GT(b.x1 - b.x0, b.y1 - b.y0) << "two figures side by side, upright";
}

TEST_F(RenderTest, HairlineStaysUnbrokenAlongItsLength) {
  // Thinner than a pixel: it must widen into a fainter but continuous line, not dashes.
  renderer->beginFrame(Color{0, 0, 0, 1});
  renderer->setCamera(kView, kProjection);
  // The slope makes the line cross several pixel rows, where a plain thin quad would miss pixel
  // centres and break up.
  const Vec3 points[] = {{-2, -0.3f, 0}, {2, 0.4f, 0}};
  renderer->drawLine(points, {.width = 0.02f});  // about half a pixel
  renderer->endFrame();
  const Image frame = renderer->readPixels();
  const Mat4 viewProjection = kProjection * kView;
  // Two columns are left out at either end, where the line may already be fading.
  const int x0 = static_cast<int>(toPixel(viewProjection, points[0]).x) + 2;
  const int x1 = static_cast<int>(toPixel(viewProjection, points[1]).x) - 2;
  // Takes the strongest red in every column, wherever the line passes. A white line of about 0.55
  // pixels carries roughly 140 of 255; split evenly over two rows that is 70 each, still above the
  // limit, while a gap on black reads 0.
  for (int x = x0; x <= x1; ++x) {
    int strongest = 0;
    for (int y = 0; y < kHeight; ++y)
      strongest = std::max<int>(strongest, pixel(frame, x, y).r);
    EXPECT_GT(strongest, 40) << "gap at column " << x;
  }
}

TEST_F(RenderTest, ParticlesDrawAsDotsAtTheirPositions) {
  renderer->beginFrame(Color{0, 0, 0, 1});
  renderer->setCamera(kView, kProjection);
  const Particle dots[] = {{{-1.5f, 0, 0}, 0.8f, {1, 1, 1, 1}}, {{1.5f, 0, 0}, 0.8f, {1, 1, 1, 1}}};
  renderer->drawParticles(dots);
  renderer->endFrame();
  const Image frame = renderer->readPixels();
  const Mat4 viewProjection = kProjection * kView;
  for (const Particle& p : dots) {
    const Vec2 at = toPixel(viewProjection, p.position);
    EXPECT_GT(pixel(frame, static_cast<int>(at.x), static_cast<int>(at.y)).r, 200);
  }
  // The dots sit 1.5 units to either side, so the centre stays black unless they are drawn too
  // large or joined together.
  EXPECT_LT(pixel(frame, kWidth / 2, kHeight / 2).r, 10) << "nothing between them";
}

// --- Interface pass ---

TEST_F(RenderTest, RoundedRectangleLeavesItsCornersOpen) {
  renderer->beginFrame(Color{0, 0, 0, 1});
  // Covers x from 20 to 120 and y from 20 to 80 with corner radius 20. The lower-left arc is
  // centred on (40, 40); pixel (21, 21) is about 26 away from it and so outside, while (21, 50)
  // lies on the straight part of the edge between y = 40 and y = 60.
  renderer->drawRect({20, 20, 100, 60}, {1, 1, 1, 1}, 20);
  renderer->endFrame();
  const Image frame = renderer->readPixels();
  EXPECT_TRUE(bright(pixel(frame, 70, 50)));
  EXPECT_TRUE(bright(pixel(frame, 21, 50))) << "straight edge";
  EXPECT_EQ(pixel(frame, 21, 21).r, 0) << "rounded corner";
  EXPECT_EQ(pixel(frame, 19, 50).r, 0) << "outside";
}

TEST_F(RenderTest, ClipOpacityAndTransformApplyToWhatIsDrawnInside) {
  renderer->beginFrame(Color{0, 0, 0, 1});
  // Limits drawing to columns 0 to 39, so the full-width blue bar shows at x = 30 and is cut off
  // at x = 50.
  renderer->pushClip({0, 0, 40, kHeight});
  renderer->drawRect({0, 0, kWidth, 40}, {0, 0, 1, 1});
  renderer->popClip();
  renderer->pushOpacity(0.5f);
  renderer->drawRect({0, 60, 40, 20}, {1, 1, 1, 1});
  renderer->popOpacity();
  renderer->pushTransform(Transform2D::translation({100, 0}));
  renderer->drawRect({0, 90, 20, 20}, {0, 1, 0, 1});
  renderer->popTransform();
  // One rectangle checks all three pops: a clip left behind would remove it, since it starts at x
  // = 40, leftover opacity would halve its red, and a leftover transform would move it to x = 140.
  renderer->drawRect({40, 90, 20, 20}, {1, 0, 0, 1});  // after the pops: as given
  renderer->endFrame();
  const Image frame = renderer->readPixels();
  EXPECT_EQ(pixel(frame, 30, 20).b, 255);
  EXPECT_EQ(pixel(frame, 50, 20).b, 0) << "clipped";
  EXPECT_NEAR(pixel(frame, 20, 70).r, 128, 2) << "half opacity";
  EXPECT_EQ(pixel(frame, 110, 100).g, 255) << "moved right";
  EXPECT_EQ(pixel(frame, 10, 100), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(pixel(frame, 50, 100), (Rgba8{255, 0, 0, 255}));
}

TEST(Transform2DTest, ScaleAndRotateAboutThePivotAndComposeInOrder) {
  const Vec2 pivot{10, 10};
  // Angles are in radians and the pivot is a fixed point. For (11, 10) the offset from the pivot
  // is (1, 0), which doubles to (2, 0) and gives (12, 10); a quarter turn makes it (0, 1) and
  // gives (10, 11).
  const Transform2D grow = Transform2D::scaleRotate(pivot, {2, 2}, 0);
  const Transform2D turn = Transform2D::scaleRotate(pivot, {1, 1}, 3.14159265f / 2);
  const Transform2D move = Transform2D::translation({5, -1});
  struct Case {
    const char* name;
    Transform2D t;
    Vec2 in, out;
  };
  // In a product the right factor acts first. move * grow takes (11, 10) to (12, 10) and then to
  // (17, 9). grow * move shifts it to (16, 9) first, an offset of (6, -1) that doubles to (12, -2)
  // and gives (22, 8).
  const Case cases[] = {
      {"pivot stays", grow, pivot, pivot},
      {"scaled away from the pivot", grow, {11, 10}, {12, 10}},
      {"quarter turn counter-clockwise", turn, {11, 10}, {10, 11}},
      {"right factor applies first", move * grow, {11, 10}, {17, 9}},
      {"left factor applies last", grow * move, {11, 10}, {22, 8}},
  };
  for (const Case& c : cases) {
    const Vec2 p = c.t.apply(c.in);
    EXPECT_NEAR(p.x, c.out.x, 1e-4f) << c.name;
    EXPECT_NEAR(p.y, c.out.y, 1e-4f) << c.name;
  }
}

TEST_F(RenderTest, ImageKeepsItsOrientationAndTint) {
  // Rows from the top: red, green / blue, white.
  Image picture(2, 2);
  picture.set(0, 0, {255, 0, 0, 255});
  picture.set(1, 0, {0, 255, 0, 255});
  picture.set(0, 1, {0, 0, 255, 255});
  picture.set(1, 1, {255, 255, 255, 255});
  // Nearest filtering keeps the four texels as flat quarters of the frame, so the colours can be
  // compared exactly.
  const TextureHandle t =
      renderer->createTexture(picture, {.linearFilter = false, .repeat = false, .mipmaps = false});
  ASSERT_TRUE(t);
  EXPECT_EQ(renderer->textureSize(t).x, 2.f);
  renderer->beginFrame(Color{0, 0, 0, 1});
  renderer->drawImage(t, {0, 0, kWidth, kHeight});
  // The source region starts at (0.5, 0) and is half the picture in both directions. It selects
  // the white bottom-right texel, so v counts from the bottom; counted from the top it would pick
  // green, which the red tint turns black. The patch covers 20 x 20 pixels and leaves the probe at
  // (40, 30) alone.
  renderer->drawImage(t, {0, 0, 20, 20}, {1, 0, 0, 1}, {0.5f, 0, 0.5f, 0.5f});  // white, tinted
  renderer->endFrame();
  const Image frame = renderer->readPixels();
  EXPECT_EQ(pixel(frame, 40, 100), (Rgba8{255, 0, 0, 255})) << "top-left";
  EXPECT_EQ(pixel(frame, 120, 100), (Rgba8{0, 255, 0, 255})) << "top-right";
  EXPECT_EQ(pixel(frame, 40, 30), (Rgba8{0, 0, 255, 255})) << "bottom-left";
  EXPECT_EQ(pixel(frame, 120, 30), (Rgba8{255, 255, 255, 255})) << "bottom-right";
  EXPECT_EQ(pixel(frame, 10, 10), (Rgba8{255, 0, 0, 255})) << "tinted part";
}

TEST_F(RenderTest, LabelsAlignInsideTheirBox) {
  struct Case {
    HAlign h;
    VAlign v;
    float expectX, expectY;  // expected centre of the ink, roughly
  };
  const Rect box{10, 10, 140, 100};
  // The box spans 10 to 150 and 10 to 110, with its centre at (80, 60). Neighbouring alignments
  // differ by about 35 pixels or more, so a tolerance of 9 allows for glyph shapes without
  // confusing two of them.
  const Case cases[] = {
      {HAlign::Left, VAlign::Top, 25, 95},
      {HAlign::Center, VAlign::Middle, 80, 60},
      {HAlign::Right, VAlign::Bottom, 135, 25},
      {HAlign::Right, VAlign::Top, 135, 95},
  };
  for (const Case& c : cases) {
    renderer->beginFrame(Color{0, 0, 0, 1});
    renderer->drawText("IO", {.size = 24, .hAlign = c.h, .vAlign = c.v}, box);
    renderer->endFrame();
    const Box2 ink = brightBounds(renderer->readPixels());
    ASSERT_FALSE(ink.empty());
    EXPECT_NEAR(ink.cx(), c.expectX, 9) << static_cast<int>(c.h) << "/" << static_cast<int>(c.v);
    EXPECT_NEAR(ink.cy(), c.expectY, 9) << static_cast<int>(c.h) << "/" << static_cast<int>(c.v);
  }
}

TEST_F(RenderTest, InterfaceDrawsShareBatchesUntilAnImageOrClipChanges) {
  // Four bytes for each of the 4 x 4 pixels, 64 in total.
  const std::vector<uint8_t> white(4 * 4 * 4, 255);
  const TextureHandle a = renderer->createTexture(4, 4, white);
  const TextureHandle b = renderer->createTexture(4, 4, white);
  renderer->beginFrame(Color{0, 0, 0, 1});
  // Rectangles, text and one image alternate on purpose: thirty elements must still end up in a
  // single batch, so switching between these kinds may not start a new one.
  for (int i = 0; i < 10; ++i) {
    renderer->drawRect({i * 10.f, 0, 8, 8}, {1, 1, 1, 1}, 2);
    renderer->drawText("ab", {.size = 12}, {i * 10.f, 20, 30, 20});
    renderer->drawImage(a, {i * 10.f, 40, 8, 8});
  }
  renderer->drawImage(b, {0, 60, 8, 8});  // new image: second batch
  renderer->pushClip({0, 0, 50, 50});     // clip: third
  renderer->drawRect({0, 0, 8, 8}, {1, 1, 1, 1});
  renderer->popClip();
  renderer->endFrame();
  EXPECT_EQ(renderer->stats().drawCalls, 3);
}

// --- Resources and bad input ---

TEST_F(RenderTest, BadResourcesAreRefusedAndStaleHandlesDrawNothing) {
  // A 4 x 4 texture needs 64 bytes and gets 10.
  EXPECT_FALSE(renderer->createTexture(4, 4, std::vector<uint8_t>(10)));
  EXPECT_FALSE(renderer->createMesh({}));
  MeshData broken = makeQuad();
  // Three indices are added to keep whole triangles, so the refusal has to come from 99 pointing
  // past the quad's vertices and not from an odd count.
  broken.indices.push_back(99);
  broken.indices.push_back(0);
  broken.indices.push_back(1);
  EXPECT_FALSE(renderer->createMesh(broken));

  const auto missingTexture = renderer->loadTexture("/nonexistent/picture.png");
  EXPECT_FALSE(missingTexture);
  EXPECT_NE(missingTexture.error().find("/nonexistent/picture.png"), std::string::npos);
  const auto missingFont = renderer->loadFont("/nonexistent/font.ttf");
  EXPECT_FALSE(missingFont);
  EXPECT_FALSE(missingFont.error().empty());

  const MeshHandle mesh = renderer->createMesh(makeBox());
  const TextureHandle texture = renderer->createTexture(1, 1, std::vector<uint8_t>(4, 255));
  renderer->destroyMesh(mesh);
  renderer->destroyTexture(texture);
  // Even in the same slot the new mesh must have a different handle, otherwise the old handle
  // would silently draw the new box below.
  const MeshHandle reused = renderer->createMesh(makeBox());  // may take the freed slot
  EXPECT_NE(reused, mesh);

  renderer->beginFrame(kBackground);
  renderer->setCamera(kView, kProjection);
  // The mesh would cover the centre in red and the image would fill the frame in white, so a
  // background pixel there shows that both stale handles were ignored.
  renderer->drawMesh(mesh, kRed, Mat4::identity());
  renderer->drawImage(texture, {0, 0, kWidth, kHeight});
  renderer->drawText("x", {.font = FontHandle{7, 3}}, {0, 0, kWidth, kHeight});
  renderer->endFrame();
  EXPECT_TRUE(near(pixel(renderer->readPixels(), kWidth / 2, kHeight / 2), kBackground));
  EXPECT_EQ(renderer->measureText("x", {.font = FontHandle{7, 3}}).x, 0.f);
  EXPECT_EQ(renderer->meshBounds(mesh).size(), Vec3{});
}

TEST_F(RenderTest, UpdatedMeshAndTextureKeepTheirHandles) {
  const MeshHandle mesh = renderer->createMesh(makeBox({1, 1, 1}));
  ASSERT_TRUE(renderer->updateMesh(mesh, makeBox({2, 4, 2})));
  EXPECT_EQ(renderer->meshBounds(mesh).size(), (Vec3{2, 4, 2}));
  const TextureHandle texture = renderer->createTexture(1, 1, std::vector<uint8_t>(4, 0));
  const std::vector<uint8_t> green = {0, 255, 0, 255};
  ASSERT_TRUE(renderer->updateTexture(texture, green));
  // Eight bytes do not fit a 1 x 1 texture. The update is refused and the green set before it must
  // survive, as the drawn pixel confirms.
  EXPECT_FALSE(renderer->updateTexture(texture, std::vector<uint8_t>(8, 0)));
  renderer->beginFrame(kBackground);
  renderer->drawImage(texture, {0, 0, kWidth, kHeight});
  renderer->endFrame();
  EXPECT_EQ(pixel(renderer->readPixels(), 5, 5).g, 255);
}

TEST_F(RenderTest, ScreenshotSurvivesTheRoundTripThroughPng) {
  renderer->beginFrame(SkyGradient{{0.2f, 0.3f, 0.8f, 1}, {0.9f, 0.8f, 0.6f, 1}});
  renderer->drawRect({10, 10, 50, 30}, {1, 0.5f, 0, 1}, 6);
  renderer->drawText("Gapshot", {.size = 20}, {10, 60, 140, 40});
  renderer->endFrame();
  const Image frame = renderer->readPixels();
  ASSERT_EQ(frame.width, kWidth);
  ASSERT_EQ(frame.height, kHeight);
  // The first gradient colour belongs to the top: its blue is 0.8 against 0.6 at the bottom.
  EXPECT_GT(pixel(frame, 80, kHeight - 2).b, pixel(frame, 80, 1).b) << "sky: blue at the top";

  const testing_support::TempContent folder;
  const std::string path = folder.dir() + "/screenshot.png";
  const Result<void> saved = savePng(frame, path);
  ASSERT_TRUE(saved) << saved.error();
  const Result<Image> back = loadImage(path);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->width, frame.width);
  EXPECT_EQ(back->height, frame.height);
  // PNG is lossless, so every byte has to match; a flipped row order or changed alpha would show
  // up here.
  EXPECT_EQ(back->pixels, frame.pixels);
}

TEST_F(RenderTest, SkyPictureFillsTheFrameUnderTheGradient) {
  Image picture(1, 2);
  picture.set(0, 0, {255, 0, 0, 255});  // top row
  picture.set(0, 1, {0, 0, 255, 255});
  // Repeat is off so that filtering at the top and bottom edges does not mix in the opposite end
  // of the picture, which would put blue into the top row.
  const TextureHandle t = renderer->createTexture(picture, {.repeat = false, .mipmaps = false});
  renderer->beginFrame(SkyGradient{{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, t});
  renderer->endFrame();
  const Image frame = renderer->readPixels();
  const Rgba8 top = pixel(frame, kWidth / 2, kHeight - 2), bottom = pixel(frame, kWidth / 2, 1);
  EXPECT_GT(top.r, 240);
  EXPECT_LT(top.b, 15);
  // The picture is multiplied by the gradient: 255 * 0.5 is about 128, and the row just above the
  // edge is barely lighter.
  EXPECT_NEAR(bottom.b, 128, 4) << "blue times the grey bottom of the gradient";
  EXPECT_LT(bottom.r, 15);
}

TEST(ImageTest, UnwritablePathsAndUnreadableFilesGiveMessages) {
  const testing_support::TempContent folder;
  // The first path fails because its folder does not exist, the second because the image has no
  // pixels although the folder is there. Both list entries need the identical pair type for the
  // loop to compile, hence the explicit std::string.
  for (const auto& [image, path] :
       {std::pair{Image(2, 2), std::string("/nonexistent/folder/shot.png")},
        std::pair{Image(), folder.dir() + "/empty.png"}}) {
    const Result<void> saved = savePng(image, path);
    EXPECT_FALSE(saved) << path;
    EXPECT_NE(saved.error().find(path), std::string::npos) << saved.error();
  }

  folder.write("garbage.png", "not an image");
  const std::string garbage = folder.dir() + "/garbage.png";
  const Result<Image> loaded = loadImage(garbage);
  EXPECT_FALSE(loaded);
  EXPECT_NE(loaded.error().find(garbage), std::string::npos);
}

}  // namespace
}  // namespace engine::render
