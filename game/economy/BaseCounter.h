// The common surface of the game's persistent counters: every input is a named handler reached
// through a link record, every output an event asset. "Active" and "Deactive" stay linked for the
// component's whole life; the value handlers only while it is enabled, so a deactivated counter
// ignores them.
#pragma once

#include "engine/core/Component.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"

namespace Tamsel::Managers {

class BaseCounter : public engine::Component {
 public:
  engine::Ref<Events::EventObject> OnUpdate;  // after every change of the value
  engine::Ref<Events::EventObject> OnReset;   // after a reset
  Events::RegisterEvent DoLoad, DoSave, DoReset, DoActive, DoDeactive, DoIncrement, DoDecrement;

  void onCreate() override;
  void onDestroy() override;
  void onEnable() override;
  void onDisable() override;

  virtual void Active(const Objs&) { setEnabled(true); }
  virtual void Deactive(const Objs&) { setEnabled(false); }
  virtual void Reset(const Objs& args) = 0;
  virtual void Increment(const Objs& args) = 0;
  virtual void Decrement(const Objs& args) = 0;
  virtual void Load(const Objs& args) = 0;
  virtual void Save(const Objs& args) = 0;

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::Managers
