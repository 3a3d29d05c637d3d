/*
 * Turns the states that writers report into per-frame edges, typed text and a list of changes.
 * beginFrame must run before the frame's writes, since it wipes these. Replayed events pass
 * through the same setters, so they produce the same edges.
 */
#include "engine/input/Input.h"

#include "engine/core/Runtime.h"

namespace engine {

Input& Input::current() {
  return Runtime::current().input();
}

void Input::beginFrame() {
  // Position, isDown and the latched release carry over to the next frame.
  pointer_.wentDown = pointer_.wentUp = false;
  keys_.pressed.reset();
  keys_.released.reset();
  text_.clear();
  events_.clear();
}

void Input::setPointer(Vec2 position, bool down) {
  // Compared before the stored state is overwritten below; afterwards no difference would be left
  // to record.
  if (position.x != pointer_.position.x || position.y != pointer_.position.y ||
      down != pointer_.isDown)
    events_.push_back(InputEvent::pointerTo(position, down));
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
  if (down != keys_.held[i]) events_.push_back(InputEvent::keyTo(k, down));
  // Repeated down reports while the key is held make no new press.
  if (down && !keys_.held[i]) keys_.pressed[i] = true;
  if (!down && keys_.held[i]) keys_.released[i] = true;
  keys_.held[i] = down;
}

void Input::addText(std::string_view typed) {
  if (typed.empty()) return;
  text_ += typed;
  events_.push_back(InputEvent::typed(std::string(typed)));
}

void Input::apply(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Pointer:
      setPointer(e.position, e.down);
      return;
    case InputEvent::Kind::Key:
      setKey(e.key, e.down);
      return;
    case InputEvent::Kind::Text:
      addText(e.text);
      return;
  }
}

}  // namespace engine
