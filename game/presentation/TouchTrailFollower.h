// Touch handling for a TouchTrail: the primary pointer going down begins the trail, dragging
// moves it and letting go ends it. The trail's plane passes through this object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/presentation/TouchTrail.h"

class TouchTrailFollower : public engine::Component {
 public:
  engine::Ref<Kestrune::Visuals::TouchTrail> touchTrail;

  void onStart() override;
  void onUpdate() override;
  void onDisable() override;

  static void reflect(engine::TypeRegistry& r);
};
