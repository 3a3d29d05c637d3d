// Chooses the render scale once, at start, from the device's memory and pixel density: less
// memory draws the scene smaller, but never below 190 pixels per inch.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class ApplyRenderScale : public engine::Component {
 public:
  static inline float minDPI = 190;

  float ram = 0;  // MB, read at start
  float dpi = 0;  // read at start

  static float ScaleFor(float ramMB, float dpi);

  void onStart() override;

  static void reflect(engine::TypeRegistry& r);
};
