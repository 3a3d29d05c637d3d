// The data of themes: a theme's sky, backdrops and, per kind of themable object, its variants
// (a material and a baked light texture each); the theme in force; the map from levels to
// themes.
#pragma once

#include "engine/graphics/Material.h"
#include "game/core/ScriptableBases.h"
#include "game/scenes/LevelData.h"

#include <map>
#include <string>
#include <vector>

// One baked light texture: an image file under content/.
class SOR_TemplateLightmapData : public ReadOnlySO {
 public:
  std::string lightmap;

  static void reflect(engine::TypeRegistry& r);
};

// One variant of a kind of object.
struct TemplateData {
  engine::Ref<engine::Material> material;
  engine::Ref<SOR_TemplateLightmapData> templateLightmapData;  // may be empty

  static void reflect(engine::TypeRegistry& r);
};

// A kind's variants, by variant number.
struct TemplateThemeData {
  engine::Ref<EnumReference> templateType;
  std::vector<TemplateData> templateData;

  static void reflect(engine::TypeRegistry& r);
};

class SOE_ThemeData : public EditableSO {
 public:
  engine::Ref<engine::Material> skyBox;
  engine::Ref<engine::Material> levelBackgroundOverlay;
  engine::Ref<engine::Material> menuBackgroundOverlay;
  std::vector<TemplateThemeData> templateThemeData;

  static void reflect(engine::TypeRegistry& r);
};

class SOR_CurrentThemeData : public ReadOnlySO {
 public:
  engine::Ref<SOE_ThemeData> data;
  std::map<const EnumReference*, std::vector<TemplateData>> templateMap;

  // templateMap := the kinds of `data`; a kind listed twice keeps its first entry (and logs).
  void LoadDictionary();

  static void reflect(engine::TypeRegistry& r);
};

struct LevelThemeData {
  engine::Ref<Tamsel::Map::LevelData> level;
  engine::Ref<SOE_ThemeData> theme;

  static void reflect(engine::TypeRegistry& r);
};

class SOR_LevelThemeMap : public EditableSO {
 public:
  std::vector<LevelThemeData> data;
  std::map<const Tamsel::Map::LevelData*, engine::Ref<SOE_ThemeData>> map;

  // Rebuilds `map` from `data`; a level listed twice keeps its first theme (and logs).
  void onEnable() override;
  void BuildMap();
  SOE_ThemeData* themeOf(const Tamsel::Map::LevelData* level) const;

  static void reflect(engine::TypeRegistry& r);
};
