// A headless runtime with the graphics installed on a small hidden window, for tests that draw
// scenes and read the frame back. Without any GL context the test is skipped.
#pragma once

#include "engine/core/AssetDatabase.h"
#include "engine/core/ContentLoader.h"
#include "engine/platform/GraphicsSystem.h"
#include "tests/support/Headless.h"

namespace engine::graphics::testing {

// A hidden window of that size, drawn as fast as frames come.
inline GraphicsSettings hiddenWindow(int width, int height) {
  GraphicsSettings settings;
  settings.window = {.title = "test",
                     .width = width,
                     .height = height,
                     .resizable = false,
                     .vsync = false,
                     .highDpi = false,
                     .hidden = true};
  return settings;
}

class GraphicsTest : public testing_support::Headless {
 protected:
  static constexpr int kWidth = 270, kHeight = 480;

  void SetUp() override {
    if (auto installed = installGraphics(rt(), hiddenWindow(kWidth, kHeight)); !installed)
      GTEST_SKIP() << "no GL context: " << installed.error();
    graphics = rt().subsystem<GraphicsSystem>();
  }

  // Draws one frame and returns it.
  render::Image frame() {
    graphics->requestCapture();
    step();
    return graphics->takeCapture().value_or(render::Image{});
  }

  // Pixel in the frame's own coordinates: x right, y up from the bottom row.
  static render::Rgba8 pixel(const render::Image& image, Vec2 at) {
    return image.at(static_cast<int>(at.x), image.height - 1 - static_cast<int>(at.y));
  }

  // A content template built into `scene`; null (and a failure) when it does not load.
  SceneObject* instantiate(const std::string& templatePath, Scene& scene) {
    auto tmpl = rt().assets().loadTemplate(templatePath);
    if (!tmpl) return ADD_FAILURE() << tmpl.error(), nullptr;
    auto made = ContentLoader(rt().assets()).instantiate(*tmpl.value(), scene);
    if (!made) return ADD_FAILURE() << made.error(), nullptr;
    return made.value();
  }

  GraphicsSystem* graphics = nullptr;
};

}  // namespace engine::graphics::testing
