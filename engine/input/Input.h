// The primary pointer (mouse or first touch) and keys for development aids. The platform or a
// scripted source writes the state at the start of each frame; the game reads it.
#pragma once

#include "engine/math/Vec.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class Key : std::uint8_t {
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Escape,
  Space,
  Enter,
  Backspace,
  Tab,
  Left,
  Right,
  Up,
  Down,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

struct PointerState {
  Vec2 position;  // pixels, origin bottom-left
  bool wentDown = false;
  bool isDown = false;
  bool wentUp = false;
};

// One change a writer made to the input this frame: the pointer moved, went down or up, a key
// went down or up, or text was typed.
struct InputEvent {
  enum class Kind : std::uint8_t { Pointer, Key, Text };
  Kind kind = Kind::Pointer;
  Vec2 position;      // Pointer
  bool down = false;  // Pointer, Key
  Key key = Key::A;   // Key
  std::string text;   // Text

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
  bool keyDown(Key k) const { return keys_[index(k)].wentDown; }
  bool key(Key k) const { return keys_[index(k)].isDown; }
  bool keyUp(Key k) const { return keys_[index(k)].wentUp; }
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
  struct KeyState {
    bool wentDown = false, isDown = false, wentUp = false;
  };
  static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
  PointerState pointer_;
  std::array<KeyState, static_cast<std::size_t>(Key::Count)> keys_{};
  bool latchedRelease_ = false;
  std::string text_;
  std::vector<InputEvent> events_;
};

inline Input& input() {
  return Input::current();
}

}  // namespace engine
