#include "engine/input/Input.h"

#include "engine/core/Runtime.h"

namespace engine {

Input& Input::current() {
  return Runtime::current().input();
}

void Input::beginFrame() {
  pointer_.wentDown = pointer_.wentUp = false;
  keys_.pressed.reset();
  keys_.released.reset();
  text_.clear();
}

void Input::setPointer(Vec2 position, bool down) {
  pointer_.position = position;
  if (down && !pointer_.isDown) pointer_.wentDown = true;
  if (!down && pointer_.isDown) {
    pointer_.wentUp = true;
    latchedRelease_ = true;
  }
  pointer_.isDown = down;
}

void Input::setKey(Key k, bool down) {
  const auto i = static_cast<std::size_t>(k);
  if (down && !keys_.held[i]) keys_.pressed[i] = true;
  if (!down && keys_.held[i]) keys_.released[i] = true;
  keys_.held[i] = down;
}

}  // namespace engine
