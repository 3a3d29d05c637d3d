#pragma once

namespace engine {

// Device facts: the drawing surface (the window's size in pixels, or a phone-like portrait
// screen headless), its pixel density and the memory of the machine.
struct Screen {
  int width = 720;
  int height = 1280;
  float dpi = 320;
  int memoryMB = 4096;     // the device's memory
  bool presented = false;  // frames are drawn where someone sees them (a window), not headless
};

}  // namespace engine
