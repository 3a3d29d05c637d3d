// The primary pointer (mouse or first touch) and keys for development aids. The platform or a
// scripted source writes the state at the start of each frame; the game reads it.
#pragma once

#include "engine/input/InputState.h"

#include <string>
#include <string_view>

namespace engine {

class Input {
 public:
  static Input& current();

  const PointerState& pointer() const { return pointer_; }
  bool keyDown(Key k) const { return keys_.wentDown(k); }
  bool key(Key k) const { return keys_.isDown(k); }
  bool keyUp(Key k) const { return keys_.wentUp(k); }
  // The text typed this frame (UTF-8), as the platform's text input composes it; empty when none.
  const std::string& text() const { return text_; }

  // A pointer release latched until a physics step has seen it (a frame without a step must not
  // lose it). Cleared by the frame loop after a step.
  bool releaseLatched() const { return latchedRelease_; }

  // Writers: called once per frame by the platform or a scripted source.
  void beginFrame();
  void setPointer(Vec2 position, bool down);
  void setKey(Key k, bool down);
  void addText(std::string_view typed) { text_ += typed; }
  void physicsStepSawRelease() { latchedRelease_ = false; }

 private:
  PointerState pointer_;
  KeyboardState keys_;
  bool latchedRelease_ = false;
  std::string text_;
};

inline Input& input() {
  return Input::current();
}

}  // namespace engine
