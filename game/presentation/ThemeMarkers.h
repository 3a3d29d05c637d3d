// Markers on the objects whose look themes and baked light change.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/presentation/ThemeAssets.h"

// A themable object: its kind and which of the kind's variants it wears.
class ThemeData : public engine::Component {
 public:
  engine::Ref<EnumReference> templateType;
  engine::Ref<SOR_CurrentThemeData> currentThemeData;
  std::int32_t variantNumber = 0;

  static void reflect(engine::TypeRegistry& r);
};

// A standalone template object's own baked light.
class TemplateLightmapData : public engine::Component {
 public:
  engine::Ref<SOR_TemplateLightmapData> lightmapData;

  static void reflect(engine::TypeRegistry& r);
};
