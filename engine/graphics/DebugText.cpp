/*
 * Holds one frame's debug lines: beginFrame empties the list and show refills it.
 */
#include "engine/graphics/DebugText.h"

#include "engine/input/Input.h"

#include <memory>

namespace engine {

DebugText& DebugText::current() {
  return Runtime::current().ensureSubsystem<DebugText>();
}

void DebugText::beginFrame() {
  // Runs before the toggle, so hiding leaves no stale lines.
  lines_.clear();
  if (Runtime::current().input().keyDown(Key::F2)) visible = !visible;
}

void DebugText::show(std::string text, Vec2 position, float fontSize, Color color) {
  if (visible) lines_.push_back({std::move(text), position, fontSize, color});
}

}  // namespace engine
