// A generic animator driver: named events set its animator's flags and triggers (objs[0] is the
// parameter name); its clips call DoStart and DoCompleted.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"

#include <string>

namespace Tamsel::UI {

class SimpleAnimatorController : public engine::Component {
 public:
  engine::Ref<Events::EventObject> OnStart, OnComplete;
  Events::RegisterEvent DoBoolTrue, DoBoolFalse, DoTrigger;
  Events::EventAction OnCompleteEvent;
  engine::Ref<engine::Animator> animator;

  void onEnable() override;
  void onDisable() override;
  virtual void BoolTrue(const Objs& objs);
  virtual void BoolTrue(const std::string& parameterKey);
  virtual void BoolFalse(const Objs& objs);
  virtual void BoolFalse(const std::string& parameterKey);
  virtual void Trigger(const Objs& objs);
  virtual void Trigger(const std::string& parameterKey);

  // Raises OnStart with [this].
  void DoStart();
  // Raises OnCompleteEvent, then OnComplete, each with an empty list.
  void DoCompleted();

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::UI
