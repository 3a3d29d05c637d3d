// A flat picture in the xy plane of its object, facing -z (towards a camera looking along +z),
// drawn `size` world units wide and high: its material's "_MainTex" over a quad. Unlit and
// shadowless unless its material says otherwise.
#pragma once

#include "engine/graphics/MeshRenderer.h"

namespace engine {

class SpriteRenderer : public MeshRenderer {
 public:
  SpriteRenderer();

  Vec2 size{1, 1};  // drawn size before the object's scale

  Vec3 meshScale() const override { return {size.x, size.y, 1}; }

  static void reflect(TypeRegistry& r);
};

}  // namespace engine
