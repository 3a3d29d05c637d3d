// Draws a built-in shape with a material at its object's transform.
//
// `sharedMaterial` is the asset every renderer naming it draws with. material() gives this
// renderer its own copy on first use, so a game that recolours one puck recolours only that one.
#pragma once

#include "engine/core/Component.h"
#include "engine/graphics/Material.h"
#include "engine/math/Mat4.h"
#include "engine/render/Primitives.h"

#include <memory>

namespace engine {

class MeshRenderer : public Component {
 public:
  render::Primitive mesh = render::Primitive::Box;  // unit-sized, scaled by the transform
  float bevel = 0;  // Cylinder only: rounds the rim edges by this radius (mesh units)
  Ref<Material> sharedMaterial;
  bool castShadows = true;
  bool receiveShadows = true;
  // Radius of a soft dark disc on the surface below the mesh (world units); 0: none.
  float contactShadow = 0;
  // Baked light: an entry of RenderState's light table (-1: none), sampled through the mesh uv
  // by this scale (xy) and offset (zw).
  int lightmapIndex = -1;
  Vec4 lightmapScaleOffset{1, 1, 0, 0};

  // This renderer's own material, copied from the shared one on first use (a plain white one
  // without a shared material).
  Material* material();
  // Draws with `m` as the shared material from now on; any own copy is dropped.
  void setMaterial(Material* m);
  // What is drawn: the own copy if there is one, else the shared material (may be null).
  const Material* drawnMaterial() const;
  bool hasOwnMaterial() const { return instance_ != nullptr; }

  // Scale of the mesh within its object, before the transform (a sprite's drawn size).
  virtual Vec3 meshScale() const { return Vec3::one(); }
  // The object's transform times meshScale().
  Mat4 drawnMatrix() const;
  // World-space box around the drawn mesh.
  render::Bounds bounds() const;

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeRegistry& r);

 private:
  std::unique_ptr<Material> instance_;
};

}  // namespace engine
