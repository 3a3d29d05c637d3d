// The scenes known in advance, with their settings; the only way to set doTransitionAnim.
#pragma once

#include "engine/core/DataAsset.h"
#include "game/scenes/SceneData.h"

#include <memory>
#include <vector>

namespace Tamsel::SceneManagement {

class SceneObject : public engine::DataAsset {
 public:
  std::vector<std::shared_ptr<SceneData>> data;  // names unique

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::SceneManagement
