#include "engine/graphics/DebugText.h"

#include "engine/input/Input.h"

#include <memory>

namespace engine {

DebugText& DebugText::current() {
  Runtime& rt = Runtime::current();
  if (DebugText* d = rt.subsystem<DebugText>()) return *d;
  return rt.addSubsystem(std::make_unique<DebugText>());
}

void DebugText::beginFrame() {
  lines_.clear();
  if (Runtime::current().input().keyDown(Key::F2)) visible = !visible;
}

void DebugText::show(std::string text, Vec2 position, float fontSize, Color color) {
  lines_.push_back({std::move(text), position, fontSize, color});
}

}  // namespace engine
