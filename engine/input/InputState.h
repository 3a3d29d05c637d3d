// The state of the primary pointer and the keys in one frame: what the platform reports and what
// the game reads through Input.
#pragma once

#include "engine/math/Vec.h"

#include <bitset>
#include <cstddef>
#include <cstdint>

namespace engine {

// Keys the game and its development aids use; everything else reads as Unknown.
enum class Key : std::uint8_t {
  Unknown,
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
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Escape,
  Space,
  Enter,
  Backspace,
  Tab,
  Delete,
  Home,
  End,
  PageUp,
  PageDown,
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
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  Count
};
constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

struct KeyboardState {
  std::bitset<kKeyCount> held, pressed, released;

  bool isDown(Key k) const { return held[static_cast<std::size_t>(k)]; }
  bool wentDown(Key k) const { return pressed[static_cast<std::size_t>(k)]; }
  bool wentUp(Key k) const { return released[static_cast<std::size_t>(k)]; }
};

// The mouse, or the first finger on a touch screen. A press and release inside one frame read
// as wentDown and wentUp with isDown false.
struct PointerState {
  Vec2 position{};  // pixels, origin at the bottom-left of the window
  bool wentDown = false;
  bool isDown = false;
  bool wentUp = false;
  bool fromTouch = false;  // the last change came from a finger
  Vec2 scroll{};           // wheel steps this frame, y positive away from the user
};

}  // namespace engine
