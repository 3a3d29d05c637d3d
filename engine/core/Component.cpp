/*
 * Switches a component on and off and ties its routines to it, leaving the work to the current
 * Runtime.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

Transform& Component::transform() const {
  return object_->transform();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!object_ || !object_->attached_ || isDestroyed()) return;
  // Before creation, or under an inactive object, only the flag is stored. The checks of live_
  // keep the runtime from being told the same change twice.
  if (enabled && created_ && object_->activeInHierarchy()) {
    if (!live_) Runtime::current().goLive(*this);
  } else if (!enabled && live_) {
    Runtime::current().goDormant(*this);
  }
}

RoutineId Component::startRoutine(Routine routine) {
  // Like a deactivated owner, a dead one cannot run routines.
  if (isDestroyed() || !object_ || !object_->activeInHierarchy()) return 0;
  return Runtime::current().routines().start(this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
  Runtime::current().routines().stop(id);
}

void Component::stopAllRoutines() {
  Runtime::current().routines().stopAll(this);
}

}  // namespace engine
