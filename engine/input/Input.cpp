#include "engine/input/Input.h"

#include "engine/core/Runtime.h"

namespace engine {

Input& Input::current() {
  return Runtime::current().input();
}

void Input::beginFrame() {
  pointer_.wentDown = pointer_.wentUp = false;
  for (KeyState& k : keys_)
    k.wentDown = k.wentUp = false;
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
  KeyState& s = keys_[index(k)];
  if (down && !s.isDown) s.wentDown = true;
  if (!down && s.isDown) s.wentUp = true;
  s.isDown = down;
}

}  // namespace engine
