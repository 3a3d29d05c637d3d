/*
 * Polls four keys on each update and invokes the event asset paired with each, passing an empty
 * argument list.
 */
#include "game/core/ManualEventInvoker.h"

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"

void ManualEventInvoker::onUpdate() {
  const engine::Input& in = engine::input();
  auto raise = [](engine::Ref<Tamsel::Events::EventObject>& e) {
    // An unassigned event is skipped, so a scene may fill in just some of the four.
    if (e) e->Invoke(Objs{});
  };
  // Independent tests, not an else chain: keys down in the same update raise their events in this
  // order.
  if (in.keyDown(engine::Key::A)) raise(OnLevelLoad);
  if (in.keyDown(engine::Key::S)) raise(OnRoundLoad);
  if (in.keyDown(engine::Key::D)) raise(OnRoundStart);
  if (in.keyDown(engine::Key::F)) raise(OnRoundComplete);
}

void ManualEventInvoker::reflect(engine::TypeRegistry& r) {
  r.type<ManualEventInvoker, engine::Component>("ManualEventInvoker")
      .field<&ManualEventInvoker::OnLevelLoad>("OnLevelLoad")
      .field<&ManualEventInvoker::OnRoundLoad>("OnRoundLoad")
      .field<&ManualEventInvoker::OnRoundStart>("OnRoundStart")
      .field<&ManualEventInvoker::OnRoundComplete>("OnRoundComplete");
}
