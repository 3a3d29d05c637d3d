#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// The scene's sky (a vertical gradient) and its ambient light (from the sky above and the
// ground below). The first live one is used; without one the renderer's defaults apply.
class RenderSettings : public Component {
 public:
  Color skyTop{0.35f, 0.55f, 0.85f, 1};
  Color skyBottom{0.8f, 0.88f, 0.95f, 1};
  Color ambientSky{0.42f, 0.46f, 0.55f, 1};
  Color ambientGround{0.22f, 0.2f, 0.2f, 1};

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeRegistry& r);
};

}  // namespace engine
