// Touch handling for a TouchTrail: the primary pointer going down begins the trail, dragging
// moves it and letting go ends it. The trail's plane passes through this object. `cursor`, when
// set, is kept where the trail is, for what follows the finger (a parallax background).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/presentation/TouchTrail.h"

class TouchTrailFollower : public engine::Component {
 public:
  engine::Ref<Kestrune::Visuals::TouchTrail> touchTrail;
  engine::Ref<engine::Transform> cursor;

  void onStart() override;
  void onUpdate() override;
  void onDisable() override;

  static void reflect(engine::TypeRegistry& r);
};
