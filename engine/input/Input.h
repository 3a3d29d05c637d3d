// The primary pointer (mouse or first touch) and keys for development aids. The platform or a
// scripted source writes the state at the start of each frame; the game reads it.
#pragma once

#include "engine/input/InputState.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// One change a writer made to the input this frame: the pointer moved, went down or up, a key
// went down or up, or text was typed.
struct InputEvent {
  enum class Kind : std::uint8_t { Pointer, Key, Text };
  Kind kind = Kind::Pointer;
  Vec2 position;           // Pointer
  bool down = false;       // Pointer, Key
  Key key = Key::Unknown;  // Key
  std::string text;        // Text

  static InputEvent pointerTo(Vec2 position, bool down) {
    InputEvent e;
    e.position = position;
    e.down = down;
    return e;
  }
  static InputEvent keyTo(Key key, bool down) {
    InputEvent e;
    e.kind = Kind::Key;
    e.key = key;
    e.down = down;
    return e;
  }
  static InputEvent typed(std::string text) {
    InputEvent e;
    e.kind = Kind::Text;
    e.text = std::move(text);
    return e;
  }
};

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

  // The changes written since the frame began, in order: what a recording keeps and a replay
  // writes again. Writes that change nothing are left out.
  const std::vector<InputEvent>& events() const { return events_; }
  // Writes a recorded change as its writer did.
  void apply(const InputEvent& e);

  // Writers: called once per frame by the platform or a scripted source.
  void beginFrame();
  void setPointer(Vec2 position, bool down);
  void setKey(Key k, bool down);
  void addText(std::string_view typed);
  void physicsStepSawRelease() { latchedRelease_ = false; }

 private:
  PointerState pointer_;
  KeyboardState keys_;
  bool latchedRelease_ = false;
  std::string text_;
  std::vector<InputEvent> events_;
};

inline Input& input() {
  return Input::current();
}

}  // namespace engine
