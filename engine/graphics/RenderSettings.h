#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/graphics/Material.h"

namespace engine {

// The scene's sky (a vertical gradient) and its ambient light (from the sky above and the
// ground below). The first live one is used; without one the renderer's defaults apply.
//
// A sky material, when set, replaces the two sky colours: its "_BaseColor" at the top, its
// "_EmissionColor" at the horizon, times its "_MainTex" stretched over the frame if it has one.
class RenderSettings : public Component {
 public:
  Color skyTop{0.35f, 0.55f, 0.85f, 1};
  Color skyBottom{0.8f, 0.88f, 0.95f, 1};
  Color ambientSky{0.42f, 0.46f, 0.55f, 1};
  Color ambientGround{0.22f, 0.2f, 0.2f, 1};
  Ref<Material> skybox;

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeRegistry& r);
};

}  // namespace engine
