/*
 * Takes the direction out of a swipe notice, reduces it to one of four sides and invokes that
 * side's callback list.
 */
#include "game/audio_input/SwipeResponder.h"

#include "engine/core/TypeBuilder.h"

namespace Tamsel {

void SwipeResponder::Swiped(const Objs& objs) {
  const auto direction = objs.get<engine::Vec3>(1);
  // A list without a vector as its second element is not a swipe notice and is ignored.
  if (!direction) return;
  if (detector && objs.object<SwipeDetector>(0) != detector.get()) return;
  // GetSwipeEnum compares only relative size and sign, so the unit direction gives the same side
  // as the full drag.
  switch (SwipeDetector::GetSwipeEnum(*direction)) {
    case SwipeDirection::Left:
      onSwipeLeft.invoke();
      break;
    case SwipeDirection::Right:
      onSwipeRight.invoke();
      break;
    case SwipeDirection::Up:
      onSwipeUp.invoke();
      break;
    case SwipeDirection::Down:
      onSwipeDown.invoke();
      break;
  }
}

void SwipeResponder::reflect(engine::TypeRegistry& r) {
  using Self = SwipeResponder;
  r.type<Self, engine::Component>("Tamsel.SwipeResponder")
      .field<&Self::OnSwipe>("OnSwipe")
      .field<&Self::detector>("detector")
      .field<&Self::onSwipeLeft>("onSwipeLeft")
      .field<&Self::onSwipeRight>("onSwipeRight")
      .field<&Self::onSwipeUp>("onSwipeUp")
      .field<&Self::onSwipeDown>("onSwipeDown")
      .handler<&Self::Swiped>("Swiped");
}

}  // namespace Tamsel
