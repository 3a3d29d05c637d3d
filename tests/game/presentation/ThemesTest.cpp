/*
 * Checks how renderers receive lightmap slots and materials from theme data, from template light
 * data and from a trophy count. The fixture holds an in-memory theme; a test adds variants to it
 * and places marked parts, then runs an assigner or the lightmap table directly. Results are read
 * back from two places that must agree: the current render state, whose lightmap list is the slot
 * table, and each renderer, whose lightmapIndex points into that list. Variants and parts have to
 * exist before the assigner runs, since the slots are built from what it finds then.
 */
#include "engine/core/SceneObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/RenderState.h"
#include "game/presentation/LightmapTable.h"
#include "game/presentation/MaterialAssigner.h"
#include "game/presentation/TemplateLightmapAssigner.h"
#include "game/presentation/ThemeAssigner.h"
#include "game/presentation/ThemeLightmapAssigner.h"
#include "tests/support/Headless.h"

namespace {

using engine::Material;
using engine::MeshRenderer;

// A theme with one kind whose variants light with the given textures ("" for none), and one
// board part per entry of `variants`, in that order.
class Themes : public testing_support::Headless {
 protected:
  Themes() {
    kind = &rt().assets().create<EnumReference>("Kind");
    theme = &rt().assets().create<SOE_ThemeData>("Theme");
    current = &rt().assets().create<SOR_CurrentThemeData>("Current");
    // light() already uses the counter here, so it stands at 1 afterwards. The first variant added
    // by a test therefore gets material "variant2", and its light data becomes "light3".
    placeholder = &light("placeholder.png");
    current->data = theme;
  }

  // The running number keeps asset names distinct even when two entries carry the same texture,
  // which the slot sharing test depends on. An empty texture is stored as it is and yields light
  // data without a texture.
  SOR_TemplateLightmapData& light(const std::string& texture) {
    auto& l = rt().assets().create<SOR_TemplateLightmapData>("light" + std::to_string(++lights));
    l.lightmap = texture;
    return l;
  }

  // A variant's number is its position in `textures`. An empty text gives the variant a null light
  // data pointer, which is a different case from light data whose texture is empty.
  void addVariants(EnumReference* type, const std::vector<std::string>& textures) {
    TemplateThemeData kindData{.templateType = type, .templateData = {}};
    for (const std::string& t : textures) {
      auto& m = rt().assets().create<Material>("variant" + std::to_string(++lights));
      kindData.templateData.push_back({&m, t.empty() ? nullptr : &light(t)});
    }
    // The theme receives a copy, so the variants must all be in kindData by now; later changes to
    // kindData would not reach the theme.
    theme->templateThemeData.push_back(kindData);
  }

  // `variant` is a position in the kind's templateData, so it has to match the order given to
  // addVariants. The renderer is returned because both results, slot and drawn material, are read
  // from it.
  MeshRenderer& part(const std::string& name, EnumReference* type, int variant) {
    auto& o = object(name);
    auto& r = o.addComponent<MeshRenderer>();
    auto& marker = o.addComponent<ThemeData>();
    marker.templateType = type;
    marker.currentThemeData = current;
    marker.variantNumber = variant;
    return r;
  }

  // Position i of the result is the texture that a renderer with lightmapIndex i is lit by. The
  // list is built afresh on each call, so an earlier result can be compared with a later one.
  std::vector<std::string> table() {
    std::vector<std::string> out;
    for (const auto& e : engine::RenderState::current().lightmaps)
      out.push_back(e.lightmapColor);
    return out;
  }

  EnumReference* kind = nullptr;
  SOE_ThemeData* theme = nullptr;
  SOR_CurrentThemeData* current = nullptr;
  SOR_TemplateLightmapData* placeholder = nullptr;
  // Shared by light() and addVariants(), for asset names only.
  int lights = 0;
};

// The parts ask for variants 0, 1, 0 and 2. That gives A.png slot 0 and B.png slot 1, the third
// part reuses slot 0, and the variant with null light data brings in the placeholder as slot 2.
TEST_F(Themes, EqualTexturesShareASlotAndAVariantWithoutOneGetsThePlaceholder) {
  addVariants(kind, {"A.png", "B.png", ""});
  auto& first = part("first", kind, 0);
  auto& second = part("second", kind, 1);
  auto& third = part("third", kind, 0);
  auto& bare = part("bare", kind, 2);
  auto& assigner = add<ThemeLightmapAssigner>("assigner");
  assigner.currentThemeData = current;
  assigner.placeholderLightmap = placeholder;

  // Called directly, with no frame step and no LoadDictionary on the theme data before it.
  assigner.ApplyTheme();

  EXPECT_EQ(table(), (std::vector<std::string>{"A.png", "B.png", "placeholder.png"}));
  EXPECT_EQ(first.lightmapIndex, 0);
  EXPECT_EQ(second.lightmapIndex, 1);
  EXPECT_EQ(third.lightmapIndex, 0);
  EXPECT_EQ(bare.lightmapIndex, 2);
  EXPECT_EQ(engine::RenderState::current().lightmapsMode, engine::LightmapsMode::NonDirectional);
  // This assigner also dresses each part in its variant's material.
  EXPECT_EQ(second.drawnMaterial(), theme->templateThemeData[0].templateData[1].material.get());
}

// An arena runs both: the level's ThemeAssigner chooses the theme, then the ThemeLightmapAssigner
// starts, rebuilds the same table from the same parts and dresses them.
TEST_F(Themes, TheThemeAppliedAtStartKeepsTheLevelsSlotsAndDressesTheParts) {
  addVariants(kind, {"A.png", "B.png"});
  auto& first = part("first", kind, 1);
  auto& second = part("second", kind, 0);
  current->LoadDictionary();
  auto& level = add<ThemeAssigner>("level");
  level.currentTheme = current;
  level.placeholderLightmap = placeholder;
  level.UpdateTheme();
  // The expected table is taken from the first assigner instead of being written out, so the test
  // holds for either order of A.png and B.png.
  const std::vector<std::string> chosen = table();
  const int firstSlot = first.lightmapIndex, secondSlot = second.lightmapIndex;
  // At this point the part has its slot but not its variant's material: UpdateTheme lights the
  // parts and leaves dressing to the second assigner.
  EXPECT_NE(first.drawnMaterial(), theme->templateThemeData[0].templateData[1].material.get());

  auto& dresser = add<ThemeLightmapAssigner>("dresser");
  dresser.currentThemeData = current;
  dresser.placeholderLightmap = placeholder;
  // The dresser does its work in this step; the test never calls ApplyTheme on it.
  step();

  EXPECT_EQ(table(), chosen);
  EXPECT_EQ(first.lightmapIndex, firstSlot);
  EXPECT_EQ(second.lightmapIndex, secondSlot);
  EXPECT_EQ(first.drawnMaterial(), theme->templateThemeData[0].templateData[1].material.get());
  EXPECT_EQ(second.drawnMaterial(), theme->templateThemeData[0].templateData[0].material.get());
}

// Template objects carry their own light texture; the assigner lights them when enabled and
// again, with whatever objects are live by then, when a map has loaded.
TEST_F(Themes, TemplateObjectsAreLitWhenTheAssignerIsEnabledAndOnEveryMapLoad) {
  auto& a = light("A.png");
  auto& b = light("B.png");
  const auto prop = [&](const std::string& name, SOR_TemplateLightmapData& data) -> MeshRenderer& {
    auto& o = object(name);
    auto& r = o.addComponent<MeshRenderer>();
    o.addComponent<TemplateLightmapData>().lightmapData = &data;
    return r;
  };
  auto& one = prop("one", a);
  auto& two = prop("two", b);
  auto& three = prop("three", a);
  auto& assigner = add<TemplateLightmapAssigner>("assigner");
  // No step lies between adding the assigner and this check, so enabling alone must light the
  // objects. The props are for that reason created first.
  EXPECT_EQ(table(), (std::vector<std::string>{"A.png", "B.png"}));
  EXPECT_EQ(std::vector({one.lightmapIndex, two.lightmapIndex, three.lightmapIndex}),
            std::vector({0, 1, 0}));

  // The step lets the destruction take effect before MapLoaded looks for live objects; otherwise
  // B.png could still claim a slot.
  rt().destroy(&two.sceneObject());
  step();
  assigner.MapLoaded({});
  EXPECT_EQ(table(), (std::vector<std::string>{"A.png"}));
  // The list counts objects and the table counts textures: "one" and "three" both use A.png, so
  // two entries share a single slot.
  EXPECT_EQ(assigner.lightmapDatas.size(), 2u);
}

// The middle part has no light data, so three parts are found but only two data entries collected.
// Matching the two lists by position would go wrong after the gap: the last part is third among
// the parts, yet its texture is second in the table.
TEST_F(Themes, APartWhoseKindTheThemeLacksKeepsItsNeighboursOnTheirOwnSlots) {
  addVariants(kind, {"A.png", "B.png"});
  auto& other = rt().assets().create<EnumReference>("Unthemed");
  auto& first = part("first", kind, 0);
  auto& stranger = part("stranger", &other, 0);
  auto& last = part("last", kind, 1);
  current->LoadDictionary();
  std::vector<engine::Ref<ThemeData>> found;
  std::vector<engine::Ref<SOR_TemplateLightmapData>> datas;

  LightmapTable::LightThemedObjects(placeholder, found, datas, false);

  EXPECT_EQ(found.size(), 3u);
  EXPECT_EQ(datas.size(), 2u);
  EXPECT_EQ(first.lightmapIndex, 0);
  EXPECT_EQ(stranger.lightmapIndex, -1);
  EXPECT_EQ(last.lightmapIndex, 1);
}

TEST_F(Themes, AnEntryWithoutItsTextureStopsTheRebuild) {
  auto& a = light("A.png");
  auto& missing = light("");
  // The old entry shows that a failed rebuild leaves an empty table and does not keep the previous
  // one. The valid A.png ahead of the missing texture does not survive either.
  engine::RenderState::current().lightmaps = {{"old.png", "old.png"}};

  const auto slots = LightmapTable::Rebuild({&a, &missing}, {});

  EXPECT_TRUE(slots.empty());
  EXPECT_TRUE(table().empty());
}

TEST_F(Themes, LevelStartSwapsSkyBackdropAndLightOnlyForALevelWithATheme) {
  addVariants(kind, {"A.png"});
  auto& sky = rt().assets().create<Material>("Sky");
  auto& overlay = rt().assets().create<Material>("Overlay");
  theme->skyBox = &sky;
  theme->levelBackgroundOverlay = &overlay;
  auto& level = rt().assets().create<Tamsel::Map::LevelData>("Level");
  auto& otherLevel = rt().assets().create<Tamsel::Map::LevelData>("Other");
  auto& map = rt().assets().create<SOR_LevelThemeMap>("Map");
  map.data = {{&level, theme}};
  map.BuildMap();
  auto& settings = add<engine::RenderSettings>("sky");
  auto& backdropObject = object("backdrop");
  // The assigner is handed no pointer to the backdrop; this tag is the only link the test sets up.
  backdropObject.setTag("BackgroundOverlay");
  auto& backdrop = backdropObject.addComponent<MeshRenderer>();
  auto& board = part("board", kind, 0);
  // The fixture starts with a theme selected. Clearing it lets the first StartGame show that a
  // level absent from the map selects nothing.
  current->data = nullptr;
  auto& assigner = add<ThemeAssigner>("assigner");
  assigner.currentTheme = current;
  assigner.levelThemeMap = &map;

  assigner.StartGame(Objs{engine::Value(&otherLevel)});
  EXPECT_EQ(current->data.get(), nullptr);
  EXPECT_EQ(settings.skybox.get(), nullptr);

  assigner.StartGame(Objs{engine::Value(&level)});
  EXPECT_EQ(current->data.get(), theme);
  EXPECT_EQ(settings.skybox.get(), &sky);
  EXPECT_EQ(backdrop.drawnMaterial(), &overlay);
  EXPECT_EQ(board.lightmapIndex, 0);
  EXPECT_EQ(table(), std::vector<std::string>{"A.png"});
}

// The arena is the trophy count divided by 300, rounded down and held within the material list:
// 299 gives 0, 950 gives 3, 5000 would give 16 and is cut to 3, and -40 gives 0.
TEST_F(Themes, ArenaMaterialFollowsTrophiesThreeHundredAnArena) {
  auto& trophies = rt().assets().create<Tamsel::IntObject>("Trophies");
  auto& o = object("plinth");
  auto& renderer = o.addComponent<MeshRenderer>();
  auto& assigner = o.addComponent<MaterialAssigner>();
  assigner.trophyCount = &trophies;
  assigner.meshRenderer = &renderer;
  for (int i = 0; i < 4; ++i)
    assigner.themeMat.emplace_back(&rt().assets().create<Material>("arena" + std::to_string(i)));

  const struct {
    int trophies, arena;
  } cases[] = {{0, 0}, {299, 0}, {300, 1}, {950, 3}, {5000, 3}, {-40, 0}};
  for (const auto& c : cases) {
    trophies.value = c.trophies;
    // The trophy count is read again on each map load, so changing the asset's value is enough to
    // move to another arena.
    assigner.MapLoaded(Objs{});
    EXPECT_EQ(assigner.themeNumber, c.arena) << c.trophies << " trophies";
    EXPECT_EQ(renderer.drawnMaterial(), assigner.themeMat[c.arena].get()) << c.trophies;
  }

  // The last case above left material 0 on the renderer. With 950 trophies a mesh would change to
  // material 3, so still seeing 0 proves that the renderer was left alone.
  assigner.rendererType = RendererType::TextLabel;
  trophies.value = 950;
  assigner.MapLoaded(Objs{});
  EXPECT_EQ(renderer.drawnMaterial(), assigner.themeMat[0].get()) << "a label keeps its material";
}

}  // namespace
