// Routes the primary pointer to colliders: a press casts a ray from the main camera against its
// event mask; the object hit gets onPointerDown, then onPointerDrag every frame while held and
// onPointerUp on release. The interface gets first refusal of every press.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/physics/components/Collider.h"

#include <functional>

namespace engine {

class PointerRouter : public Subsystem {
 public:
  void routePointer() override;

  // True when the interface takes a press at this pixel (it then never reaches a collider).
  std::function<bool(Vec2)> interfaceTakes;

  Collider* pressed() const { return pressed_.get(); }

 private:
  Ref<Collider> pressed_;
};

// A pointer driven by code: tests and the headless player press, move and release it like a
// person would. Its state is applied at the start of each frame.
class ScriptedPointer : public Subsystem {
 public:
  void press(Vec2 pixel) {
    position_ = pixel;
    down_ = true;
  }
  void moveTo(Vec2 pixel) { position_ = pixel; }
  void release() { down_ = false; }
  void setKey(Key k, bool down) { keys_.push_back({k, down}); }
  // Text typed before the next frame, as a keyboard's text input delivers it.
  void type(std::string text) { typed_ += text; }

  void beginFrame() override;

 private:
  Vec2 position_;
  bool down_ = false;
  std::vector<std::pair<Key, bool>> keys_;
  std::string typed_;
};

}  // namespace engine
