/*
 * Registers the engine's base classes under their content names, with Component as the base of
 * Transform, then passes the registry to the callback types' own reflect functions.
 */
#include "engine/core/EngineTypes.h"

#include "engine/core/CallbackList.h"
#include "engine/core/DataAsset.h"
#include "engine/core/SceneObject.h"

namespace engine {

void registerEngineTypes(TypeRegistry& r) {
  r.type<SceneObject>("engine.SceneObject");
  r.type<Component>("engine.Component").abstract();
  r.type<Transform, Component>("engine.Transform").abstract();
  r.type<DataAsset>("engine.DataAsset").abstract();
  r.type<Template>("engine.Template").abstract();
  CallbackEntry::reflect(r);
  CallbackList::reflect(r);
}

}  // namespace engine
