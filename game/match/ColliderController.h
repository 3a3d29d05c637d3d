#pragma once

#include "engine/core/Component.h"
#include "engine/physics/components/Collider.h"
#include "game/core/RegisterEvent.h"

namespace Tamsel {

// Switches a collider on and off on named events; at the start it takes `activeOnStart`.
class ColliderController : public engine::Component {
 public:
  bool activeOnStart = false;
  Tamsel::Events::RegisterEvent DoActive;
  Tamsel::Events::RegisterEvent DoDeactive;
  engine::Ref<engine::Collider> colliderObj;

  void onEnable() override;
  void onDisable() override;
  void onStart() override;

  void Active(const Objs& objs);
  void Deactive(const Objs& objs);

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel
