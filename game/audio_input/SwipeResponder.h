// Binds swipes on an interface element to that element's own operations: hears a swipe notice
// ([detector, unit direction, drag, length], as SwipeDetector raises it) and invokes the calls of
// the swipe's direction. With `detector` set it answers that detector's swipes only, so several
// elements can share one notice.
#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/audio_input/SwipeDetector.h"
#include "game/core/RegisterEvent.h"

namespace Tamsel {

class SwipeResponder : public engine::Component {
 public:
  Events::RegisterEvent OnSwipe;
  engine::Ref<SwipeDetector> detector;  // empty: any detector's swipes
  engine::CallbackList onSwipeLeft, onSwipeRight, onSwipeUp, onSwipeDown;

  void Swiped(const Objs& objs);

  void onEnable() override { OnSwipe.Register(this, "Swiped"); }
  void onDisable() override { OnSwipe.Unregister(); }

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel
