// Bookkeeping for the routines one component starts, so that they can all be stopped at once.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace Tamsel::Collections {

class EnumeratableHandler {
 public:
  explicit EnumeratableHandler(engine::Component* owner) : _owner(owner) {}

  // Starts `routine` on the owner and records it.
  engine::RoutineId StartRoutine(engine::Routine routine);
  // Stops every recorded routine on the owner (finished ones are skipped by the scheduler),
  // then forgets them.
  void ClearEnumerators();

  const std::vector<engine::RoutineId>& enumerators() const { return enumerators_; }

 private:
  engine::Ref<engine::Component> _owner;
  std::vector<engine::RoutineId> enumerators_;
};

}  // namespace Tamsel::Collections
