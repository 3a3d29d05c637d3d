/*
 * Describes the theme data to the registry and turns its lists into lookup maps. The lists are the
 * registered form; LoadDictionary and BuildMap fill the maps from them, and the maps are not
 * registered as fields. Both keep the first of two entries with the same key and log the later
 * one. A change to a list shows in lookups only after its map is built again.
 */
#include "game/presentation/ThemeAssets.h"

#include "engine/core/TypeBuilder.h"

#include <spdlog/spdlog.h>

void SOR_TemplateLightmapData::reflect(engine::TypeRegistry& r) {
  r.type<SOR_TemplateLightmapData, ReadOnlySO>("SOR_TemplateLightmapData")
      .field<&SOR_TemplateLightmapData::lightmap>("lightmap");
}

void TemplateData::reflect(engine::TypeRegistry& r) {
  r.type<TemplateData>("TemplateData")
      .field<&TemplateData::material>("material")
      .field<&TemplateData::templateLightmapData>("templateLightmapData");
}

void TemplateThemeData::reflect(engine::TypeRegistry& r) {
  r.type<TemplateThemeData>("TemplateThemeData")
      .field<&TemplateThemeData::templateType>("templateType")
      .field<&TemplateThemeData::templateData>("templateData");
}

void SOE_ThemeData::reflect(engine::TypeRegistry& r) {
  r.type<SOE_ThemeData, EditableSO>("SOE_ThemeData")
      .field<&SOE_ThemeData::skyBox>("skyBox")
      .field<&SOE_ThemeData::levelBackgroundOverlay>("levelBackgroundOverlay")
      .field<&SOE_ThemeData::menuBackgroundOverlay>("menuBackgroundOverlay")
      .field<&SOE_ThemeData::templateThemeData>("templateThemeData");
}

void SOR_CurrentThemeData::LoadDictionary() {
  // Cleared before the theme is checked, so a call without a theme leaves no entries from the
  // previous one.
  templateMap.clear();
  const SOE_ThemeData* theme = data.get();
  if (!theme) return;
  for (const TemplateThemeData& kind : theme->templateThemeData) {
    // emplace leaves an existing entry alone and reports false. An entry without a kind is stored
    // under null, so a second one of these is a duplicate too and is logged as "none".
    if (!templateMap.emplace(kind.templateType.get(), kind.templateData).second) {
      spdlog::error("SOR_CurrentThemeData: theme '{}' lists kind '{}' twice; the first stays",
                    theme->name(), kind.templateType ? kind.templateType->name() : "none");
    }
  }
}

void SOR_CurrentThemeData::reflect(engine::TypeRegistry& r) {
  r.type<SOR_CurrentThemeData, ReadOnlySO>("SOR_CurrentThemeData")
      .field<&SOR_CurrentThemeData::data>("data");
}

void LevelThemeData::reflect(engine::TypeRegistry& r) {
  r.type<LevelThemeData>("LevelThemeData")
      .field<&LevelThemeData::level>("level")
      .field<&LevelThemeData::theme>("theme");
}

void SOR_LevelThemeMap::onEnable() {
  // themeOf reads the map and not the list, so it finds nothing until this has run.
  BuildMap();
}

void SOR_LevelThemeMap::BuildMap() {
  map.clear();
  for (const LevelThemeData& entry : data) {
    if (!map.emplace(entry.level.get(), entry.theme).second) {
      spdlog::error("SOR_LevelThemeMap '{}': a level is listed twice; the first theme stays",
                    name());
    }
  }
}

SOE_ThemeData* SOR_LevelThemeMap::themeOf(const Tamsel::Map::LevelData* level) const {
  // An entry without a level sits in the map under null; this keeps a null query from being given
  // that entry's theme.
  if (!level) return nullptr;
  // Matched by address, so it takes the same LevelData object that the list refers to, not an
  // equal copy.
  const auto it = map.find(level);
  // Null can mean that the level is not listed or that its entry has no theme.
  return it == map.end() ? nullptr : it->second.get();
}

void SOR_LevelThemeMap::reflect(engine::TypeRegistry& r) {
  r.type<SOR_LevelThemeMap, EditableSO>("SOR_LevelThemeMap")
      .field<&SOR_LevelThemeMap::data>("data");
}
