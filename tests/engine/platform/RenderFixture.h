// A small hidden window with a renderer, for tests that draw and read pixels back. Without a
// display it uses SDL's offscreen driver (EGL + Mesa); with no GL at all the test is skipped.
#pragma once

#include "engine/platform/Renderer.h"
#include "engine/platform/Window.h"
#include "tests/engine/platform/LeakSuppressions.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace engine::render::testing {

class RenderTest : public ::testing::Test {
 public:
  static constexpr int kWidth = 160, kHeight = 120;

  // Pixel in the frame's own coordinates: x right, y up from the bottom row.
  static Rgba8 pixel(const Image& image, int x, int y) { return image.at(x, image.height - 1 - y); }

 protected:
  void SetUp() override { open({}); }

  void open(const RendererSettings& settings) {
    renderer.reset();
    window.reset();
    auto opened = Window::open({.title = "test",
                                .width = kWidth,
                                .height = kHeight,
                                .resizable = false,
                                .vsync = false,
                                .highDpi = false,
                                .hidden = true});
    if (!opened) GTEST_SKIP() << "no GL context: " << opened.error();
    window = std::move(opened).value();
    pinGraphicsDrivers();
    auto created = Renderer::create(*window, settings);
    ASSERT_TRUE(created) << created.error();
    renderer = std::move(created).value();
  }

  void TearDown() override {
    renderer.reset();
    window.reset();
  }

  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
};

}  // namespace engine::render::testing
