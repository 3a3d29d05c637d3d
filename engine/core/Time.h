#pragma once

#include <cstdint>

namespace engine {

// Frame timing. Inside physics-step callbacks `deltaTime` reads as the fixed step.
struct Time {
  float deltaTime = 0;  // scaled
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 1.f / 60.f;
  float timeScale = 1;                 // 0 freezes scaled time
  float maximumDeltaTime = 1.f / 3.f;  // a long frame runs at most this much scaled time
  double time = 0;                     // scaled seconds since start
  double unscaledTime = 0;
  double fixedTime = 0;
  std::int64_t frameCount = 0;
  int targetFrameRate = -1;
  bool inPhysicsStep = false;
};

}  // namespace engine
