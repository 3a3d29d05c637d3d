/*
 * Records the id of each routine started, and keeps it after the routine ends, until the next
 * clear.
 */
#include "game/timing/EnumeratableHandler.h"

namespace Tamsel::Collections {

engine::RoutineId EnumeratableHandler::StartRoutine(engine::Routine routine) {
  engine::Component* owner = _owner.get();
  // With the owner gone the routine is dropped, and 0 tells the caller so.
  if (!owner) return 0;
  const engine::RoutineId id = owner->startRoutine(std::move(routine));
  enumerators_.push_back(id);
  return id;
}

void EnumeratableHandler::ClearEnumerators() {
  if (engine::Component* owner = _owner.get()) {
    for (engine::RoutineId id : enumerators_) {
      if (id) owner->stopRoutine(id);
    }
  }
  enumerators_.clear();
}

}  // namespace Tamsel::Collections
