/*
 * Draws a frame-time read-out over a black frame and reads the pixels back, then checks the
 * figures of the timer behind it. In the drawing test each pass polls events, opens the overlay's
 * frame, fills it from the timer and the renderer's statistics, finishes the scene, and only then
 * renders the overlay on top. The timer test needs no window.
 */
#include "engine/platform/DebugOverlay.h"
#include "engine/render/FrameTimer.h"
#include "tests/engine/platform/RenderFixture.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

using testing::RenderTest;

TEST_F(RenderTest, OverlayDrawsOverTheFrame) {
  auto created = DebugOverlay::create(*window);
  ASSERT_TRUE(created) << created.error();
  std::unique_ptr<DebugOverlay> overlay = std::move(created).value();
  EXPECT_FALSE(DebugOverlay::create(*window)) << "only one overlay at a time";

  FrameTimer timer;
  for (int i = 0; i < 3; ++i) {
    window->pollEvents();
    overlay->newFrame();
    timer.addFrame(0.016f);
    overlay->frameTimeWindow(timer, &renderer->stats());
    renderer->beginFrame(Color{0, 0, 0, 1});
    renderer->endFrame();
    overlay->render();
  }
  // The read-out window sits in the top-left corner on an otherwise black frame.
  const Image frame = renderer->readPixels();
  int lit = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 80; ++x)
      lit += frame.at(x, y).r > 20;
  }
  EXPECT_GT(lit, 50);
  EXPECT_FALSE(overlay->wantsKeyboard());
}

TEST(FrameTimerTest, AveragesAndWorstOverTheKeptHistory) {
  FrameTimer timer;
  EXPECT_EQ(timer.fps(), 0.f);
  timer.addFrame(0.010f);
  timer.addFrame(0.030f);
  EXPECT_NEAR(timer.averageMs(), 20.f, 1e-4f);
  EXPECT_NEAR(timer.worstMs(), 30.f, 1e-4f);
  // The mean of 10 and 30 ms is 20 ms, and 1000 / 20 gives 50 frames per second.
  EXPECT_NEAR(timer.fps(), 50.f, 1e-3f);
  for (int i = 0; i < FrameTimer::kHistory; ++i)
    timer.addFrame(0.005f);
  EXPECT_NEAR(timer.worstMs(), 5.f, 1e-4f) << "old frames fall out";
  EXPECT_EQ(timer.count(), FrameTimer::kHistory);
}

}  // namespace
}  // namespace engine::render
