/*
 * Registers the fields of two data-only components by name; neither acts on its own, so other code
 * must read the kind, variant and baked light from them.
 */
#include "game/presentation/ThemeMarkers.h"

#include "engine/core/TypeBuilder.h"

void ThemeData::reflect(engine::TypeRegistry& r) {
  r.type<ThemeData, engine::Component>("ThemeData")
      .field<&ThemeData::templateType>("templateType")
      .field<&ThemeData::currentThemeData>("currentThemeData")
      .field<&ThemeData::variantNumber>("variantNumber");
}

void TemplateLightmapData::reflect(engine::TypeRegistry& r) {
  r.type<TemplateLightmapData, engine::Component>("TemplateLightmapData")
      .field<&TemplateLightmapData::lightmapData>("lightmapData");
}
