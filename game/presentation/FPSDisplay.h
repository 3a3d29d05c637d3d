// Frame-rate read-outs for development, drawn over the frame while F2 has them shown.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>

namespace Kestrune::Utility {

// The smoothed frame time and rate in the top-left corner, in dark blue.
class DisplayFPS : public engine::Component {
 public:
  engine::Vec4 rect{};  // x, y, width, height in pixels from the top-left
  int guiStyle = 0;     // font size in pixels
  int screenWidth = 0, screenHeight = 0;
  float deltaTime = 0;

  std::string text() const;

  void onStart() override;
  void onUpdate() override;

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Kestrune::Utility

// The frame rate counted over quarter seconds, near the bottom-left corner, in yellow.
class FPSDisplay : public engine::Component {
 public:
  float frameCount = 0;
  float dt = 0;
  float fps = 0;
  float updateRate = 4;  // read-outs per second
  engine::Color color{1, 1, 0, 1};

  // fps rounded to a whole number (halves to even) and " fps".
  std::string text() const;

  void onUpdate() override;

  static void reflect(engine::TypeRegistry& r);
};
