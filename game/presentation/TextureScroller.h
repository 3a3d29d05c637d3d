// Texture scrollers: components that dress a mesh's own material in a texture and move the
// texture's offset after every frame's updates (backgrounds that drift, a parallax that follows
// a target). Each sets its texture, tiling and offset when it starts.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/graphics/MeshRenderer.h"

#include <string>

// What every scroller has: the renderer whose own material it changes and the texture's
// placement.
class TextureScroller : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> meshRenderer;
  std::string texture;  // an image under content/
  engine::Vec2 tile{1, 1};
  engine::Vec2 offset{0, 0};

  static void reflect(engine::TypeRegistry& r);

 protected:
  // The renderer's own material, null without a renderer.
  engine::Material* material() const;
  // Texture and tiling on `property`, from the fields.
  void applyTexture(const std::string& property) const;
};

// Repeats the texture and moves its offset steadily.
class TextureRepeat : public TextureScroller {
 public:
  std::string texPropName = "_MainTex";
  engine::Color baseColor{1, 1, 1, 1};
  engine::Vec2 offsetSpeed{0, 0};  // texture units per second (unscaled)

  void onStart() override;
  void onLateUpdate() override;

  static void reflect(engine::TypeRegistry& r);
};

// Moves the offset from offsetStart towards offsetEnd and jumps back within 0.1 of the end.
class TextureClamp : public TextureScroller {
 public:
  static constexpr float kEndDistance = 0.1f;

  std::string texPropName = "_MainTex";
  engine::Vec2 offsetStart{0, 0};
  engine::Vec2 offsetEnd{0, 0};
  engine::Vec2 offsetSpeed{0, 0};
  engine::Vec2 currOffset{0, 0};

  void onStart() override;
  void onLateUpdate() override;

  static void reflect(engine::TypeRegistry& r);
};

// As TextureClamp on a sprite's main texture, with the offset kept in `offset` and the jump back
// within 0.01 of the end.
class SpriteTextureClamp : public TextureScroller {
 public:
  static constexpr float kEndDistance = 0.01f;

  std::string texPropName = "_MainTex";
  engine::Vec2 offsetStart{0, 0};
  engine::Vec2 offsetEnd{0, 0};
  engine::Vec2 offsetSpeed{0, 0};

  void onStart() override;
  void onLateUpdate() override;

  static void reflect(engine::TypeRegistry& r);
};

// A parallax: the main texture's offset moves against the target's movement in x and y. The
// first frame counts the target's whole position as movement.
class TextureOffset : public TextureScroller {
 public:
  engine::Ref<engine::Transform> target;
  float offsetFactor = 0.05f;
  engine::Vec3 lastTargetPos{};

  void onStart() override;
  void onLateUpdate() override;

  static void reflect(engine::TypeRegistry& r);
};
