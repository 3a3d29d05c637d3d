/*
 * Refreshes the theme already held by the current-theme asset, without choosing one itself.
 * ApplyTheme rebuilds the lookup by kind and then runs UpdateTheme, which lights the objects and
 * dresses the scene.
 */
#include "game/presentation/ThemeLightmapAssigner.h"

#include "engine/core/TypeBuilder.h"
#include "game/presentation/LightmapTable.h"
#include "game/presentation/SceneLook.h"

void ThemeLightmapAssigner::ApplyTheme() {
  // UpdateTheme alone neither empties this list nor rebuilds templateMap, so a changed theme needs
  // ApplyTheme.
  lightmapDatas.clear();
  if (currentThemeData) currentThemeData->LoadDictionary();
  UpdateTheme();
}

void ThemeLightmapAssigner::UpdateTheme() {
  LightmapTable::LightThemedObjects(placeholderLightmap.get(), themeData, lightmapDatas, true);
  if (const SOE_ThemeData* theme = currentThemeData ? currentThemeData->data.get() : nullptr)
    SceneLook::DressLevel(*theme);
}

void ThemeLightmapAssigner::reflect(engine::TypeRegistry& r) {
  using Self = ThemeLightmapAssigner;
  r.type<Self, engine::Component>("ThemeLightmapAssigner")
      .field<&Self::currentThemeData>("currentThemeData")
      .field<&Self::placeholderLightmap>("placeholderLightmap")
      .operation<&Self::ApplyTheme>("ApplyTheme")
      .operation<&Self::UpdateTheme>("UpdateTheme");
}
