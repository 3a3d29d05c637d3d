// Lowers the scene's resolution while the measured frame rate falls short of the target and
// raises it back while it keeps up. DynamicRes has the same settings but measures nothing: it
// only sets the application's target frame rate.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

class DynamicResolution : public engine::Component {
 public:
  std::int32_t avgFramesMeasurePeriod = 30;
  float averageFps = 0;
  float fpsAccumulater = 0;
  std::int32_t frameCount = 0;
  float maxResolutionWidthScale = 1, maxResolutionHeightScale = 1;
  float minResolutionWidthScale = 0.5f, minResolutionHeightScale = 0.5f;
  std::vector<float> scaleModifierThreshold{0.05f, 0.2f, 0.4f};  // small, middle, big step
  float m_widthScale = 1, m_heightScale = 1;
  std::int32_t targetFPS = 60;

  // One adjustment from averageFps.
  void Adjust();

  void onUpdate() override;

  static void reflect(engine::TypeRegistry& r);

 protected:
  void resizeBuffers() const;
  // Step i of the thresholds; 0 when the content gives fewer.
  float step(std::size_t i) const;
};

class DynamicRes : public DynamicResolution {
 public:
  DynamicRes() { targetFPS = 70; }

  void onStart() override;
  void onUpdate() override {}

  static void reflect(engine::TypeRegistry& r);
};
