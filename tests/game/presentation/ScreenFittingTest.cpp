#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/DebugText.h"
#include "engine/graphics/RenderState.h"
#include "game/presentation/ApplyRenderScale.h"
#include "game/presentation/CameraResolutionController.h"
#include "game/presentation/DynamicResolution.h"
#include "game/presentation/FPSDisplay.h"
#include "tests/support/Headless.h"

namespace {

class ScreenFitting : public testing_support::Headless {};

TEST_F(ScreenFitting, AspectsUpToTheMobileLimitUseTheMobileWidth) {
  Tamsel::CameraResolutionController c;
  EXPECT_EQ(c.resolutionFor(0.6f).horizontalResolution, 900);
  EXPECT_EQ(c.resolutionFor(0.61f).horizontalResolution, 1080);

  rt().screen() = {.width = 720, .height = 1280, .dpi = 320};
  auto& o = object("ui camera");
  o.setActive(false);
  auto& camera = o.addComponent<engine::Camera>();
  camera.orthographic = true;
  auto& fit = o.addComponent<Tamsel::CameraResolutionController>();
  fit.targetCamera = &camera;
  o.setActive(true);
  EXPECT_FLOAT_EQ(camera.orthographicSize, 8);  // 900 / 0.5625 / 200
}

TEST_F(ScreenFitting, RenderScaleByMemoryKeepsTheMinimumDensity) {
  const struct {
    float ram, dpi, scale;
  } cases[] = {{2000, 480, 0.4f},  {3000, 440, 0.45f}, {3000, 400, 0.475f}, {4000, 480, 0.5f},
               {6000, 480, 0.65f}, {7000, 480, 0.8f},  {8000, 480, 1.f},    {8000, 95, 2.f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(ApplyRenderScale::ScaleFor(c.ram, c.dpi), c.scale) << c.ram << " MB, " << c.dpi;

  rt().screen().memoryMB = 3000;
  rt().screen().dpi = 400;
  add<ApplyRenderScale>("quality");
  step();
  EXPECT_FLOAT_EQ(engine::RenderState::current().renderScale, 0.475f);
}

TEST_F(ScreenFitting, DynamicResolutionFollowsTheAverageFrameRate) {
  const struct {
    float fps, start, expected;
    int resizes;
  } cases[] = {{52, 1, 0.95f, 1},
               {25, 0.7f, 0.5f, 1},
               {25, 0.5f, 0.5f, 0},
               {57, 0.98f, 1, 1},
               {57, 1, 1, 1}};
  for (const auto& c : cases) {
    DynamicResolution d;
    d.m_widthScale = d.m_heightScale = c.start;
    d.averageFps = c.fps;
    const int before = engine::RenderState::current().bufferResizes;
    d.Adjust();
    EXPECT_FLOAT_EQ(d.m_widthScale, c.expected) << c.fps << " fps from " << c.start;
    EXPECT_FLOAT_EQ(d.m_heightScale, c.expected) << c.fps << " fps from " << c.start;
    EXPECT_EQ(engine::RenderState::current().bufferResizes - before, c.resizes) << c.fps;
  }
}

TEST_F(ScreenFitting, DynamicResolutionAveragesThirtyOneFramesThenAdjusts) {
  auto& d = add<DynamicResolution>("dynamic");
  frameTime = 1.f / 52.5f;  // counts as 52 fps
  step(31);
  EXPECT_EQ(d.m_widthScale, 1);
  step();
  EXPECT_FLOAT_EQ(d.averageFps, 52);
  EXPECT_FLOAT_EQ(d.m_widthScale, 0.95f);
  EXPECT_FLOAT_EQ(engine::RenderState::current().bufferScale.x, 0.95f);
}

TEST_F(ScreenFitting, FrameRateReadOutRoundsHalvesToEven) {
  FPSDisplay f;
  for (const auto& [fps, text] :
       {std::pair{59.5f, "60 fps"}, {60.5f, "60 fps"}, {61.5f, "62 fps"}}) {
    f.fps = fps;
    EXPECT_EQ(f.text(), text);
  }
  auto& shown = add<FPSDisplay>("fps");
  advance(1);
  EXPECT_NEAR(shown.fps, 60, 1e-3) << "every reading of a steady 60";
  frameTime = 0.3f;  // slower than the four readings a second
  step(20);
  EXPECT_NEAR(shown.fps, 1 / 0.3f, 1e-3);
  const auto& lines = engine::DebugText::current().lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().text, shown.text());
}

}  // namespace
