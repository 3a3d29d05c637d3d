// A springy press: the object moves down by `suspensionOffset` along its local y at
// `suspensionSpeed`, then (with `autoSpring`) back up, and the component disables itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "game/core/RegisterEvent.h"

class Suspension : public engine::Component {
 public:
  float suspensionOffset = -0.2f;  // negative: downward
  float suspensionSpeed = 1.f;     // units per second
  bool autoSpring = true;
  Tamsel::Events::RegisterEvent DoActive, DoRelease, DoDeactive;

  void Activate(const Objs&);
  void Release(const Objs&);
  void Deactivate(const Objs&) { setEnabled(false); }
  // The same, for a button's callback list.
  void Press() { Activate(Objs{}); }

  void onCreate() override;
  void onEnable() override;
  void onUpdate() override;
  void onDestroy() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  engine::Vec3 initialPosition_{};
  engine::Vec3 targetPosition_{};
  int phase_ = 2;  // 0 pressing, 1 returning, 2 or more at rest
  bool placed_ = false;
};
