// Stretches to the main camera's view width once: an interface rectangle when created, a sprite
// when it starts. The height stays as it is.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/graphics/SpriteRenderer.h"

// The rectangle's width becomes the camera's view width at the object's distance from it.
class StretchRectTransformToScreen : public engine::Component {
 public:
  void onCreate() override;

  static void reflect(engine::TypeRegistry& r);
};

// The sprite's drawn width becomes twice the x of the screen's top-right corner in the world: the
// width of a view centred on x = 0.
class StretchSpriteToScreen : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;  // found on the object at start

  void onStart() override;

  static void reflect(engine::TypeRegistry& r);
};
