#include "game/presentation/FPSDisplay.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/graphics/DebugText.h"

#include <cmath>
#include <fmt/format.h>

namespace Kestrune::Utility {

void DisplayFPS::onStart() {
  const engine::Screen& s = engine::runtime().screen();
  screenWidth = s.width;
  screenHeight = s.height;
  rect = {0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight) / 50};
  guiStyle = screenHeight / 50;
}

void DisplayFPS::onUpdate() {
  deltaTime += (engine::time().unscaledDeltaTime - deltaTime) * 0.1f;
  if (engine::DebugText& readouts = engine::DebugText::current(); readouts.visible)
    readouts.show(text(), {rect.x, rect.y}, static_cast<float>(guiStyle), {0, 0, 0.5f, 1});
}

std::string DisplayFPS::text() const {
  const float fps = deltaTime > 0 ? 1.f / deltaTime : 0.f;
  return fmt::format("{:.1f} ms ({:.0f} fps)", deltaTime * 1000, fps);
}

void DisplayFPS::reflect(engine::TypeRegistry& r) {
  r.type<DisplayFPS, engine::Component>("Kestrune.Utility.DisplayFPS")
      .field<&DisplayFPS::deltaTime>("deltaTime");
}

}  // namespace Kestrune::Utility

void FPSDisplay::onUpdate() {
  frameCount += 1;
  dt += engine::time().deltaTime;
  // Each reading counts its own frames over its own time: carrying the overshoot into the next
  // reading without its frames would read a steady 60 as 56, and frames slower than the update
  // rate would pile the overshoot up until the reading fell to 0.
  if (updateRate > 0 && dt > 1 / updateRate) {
    fps = frameCount / dt;
    frameCount = 0;
    dt = 0;
  }
  engine::DebugText& readouts = engine::DebugText::current();
  if (!readouts.visible) return;
  const engine::Screen& s = engine::runtime().screen();
  readouts.show(text(), {8, static_cast<float>(s.height - 40)}, static_cast<float>(s.height / 50),
                color);
}

std::string FPSDisplay::text() const {
  return fmt::format("{:.0f} fps", std::nearbyint(fps));
}

void FPSDisplay::reflect(engine::TypeRegistry& r) {
  r.type<FPSDisplay, engine::Component>("FPSDisplay")
      .field<&FPSDisplay::updateRate>("updateRate")
      .field<&FPSDisplay::color>("color");
}
