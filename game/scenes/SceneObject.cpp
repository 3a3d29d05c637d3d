/*
 * Registers SceneObject as a DataAsset whose record list is read and written under the key "data".
 */
#include "game/scenes/SceneObject.h"

#include "engine/core/TypeBuilder.h"

namespace Tamsel::SceneManagement {

void SceneObject::reflect(engine::TypeRegistry& r) {
  r.type<SceneObject, engine::DataAsset>("Tamsel.SceneManagement.SceneObject")
      .field<&SceneObject::data>("data");
}

}  // namespace Tamsel::SceneManagement
