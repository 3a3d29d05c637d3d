#pragma once

namespace engine {

// The drawing surface: the window's size in pixels, or a phone-like portrait screen headless.
struct Screen {
  int width = 720;
  int height = 1280;
  float dpi = 320;
};

}  // namespace engine
