// Maps and the map loader: start positions from save files, moves and their saving, stage scene
// requests through the scene controller, the loaded notice, labels and the selected level.
#include "engine/animation/AnimationTypes.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "game/core/EventController.h"
#include "game/persistence/SaveUtility.h"
#include "game/scenes/MapLoaderLabels.h"
#include "game/scenes/MapSceneController.h"
#include "game/scenes/SceneTypes.h"
#include "game/scenes/SelectedLevelData.h"
#include "tests/support/Headless.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace Tamsel::Map;
using Tamsel::Events::EventObject;
using Tamsel::Utility::SaveUtility;

// Records what a named event or an event asset delivered.
class MapProbe : public engine::Component {
 public:
  // Oldest first, so back() is the latest delivery.
  std::vector<Objs> heard;
  void Heard(const Objs& objs) { heard.push_back(objs); }
};

// Writes a small set of maps, levels, events and scenes as content and loads the map loader from
// it. Versus has three levels and saves its moves, while Tour has one level and does not. Tests
// start the maps with loader().Init() and choose Versus by name when they need it.
class Maps : public testing_support::HeadlessWithContent {
 public:
  Maps() {
    // Types come first, then the files, and the loader last: its JSON names classes and refers to
    // other assets, so both have to exist when it is read.
    engine::registerAnimationTypes(engine::registry());
    registerSceneTypes(engine::registry());
    engine::registry()
        .type<MapProbe, engine::Component>("Test.MapProbe")
        .handler<&MapProbe::Heard>("Heard");

    for (const char* e : {"OnMapLoad", "OnMapLoaded", "OnLoadScene"}) {
      content().write(std::string("assets/events/") + e + ".json",
                      R"({"class": "Tamsel.Events.EventObject"})");
    }
    // Forest spawns two stages, then hands over to Desert; Desert plays itself again; Peak is
    // what the saved file points at.
    content().write("assets/map/Forest.json", R"({"class": "Tamsel.Map.LevelData", "fields": {
      "index": 0, "id": 1, "spawnStrategy": "order", "nextLevelIndex": 1,
      "hasStageSpawnLimit": true, "stageSpawnLimit": 1, "stages": [
        {"localIndex": 0, "id": 1, "name": "Stage1", "spawnStrategy": "order", "nextStageIndex": 1, "index": 0},
        {"localIndex": 1, "id": 2, "name": "Stage2", "spawnStrategy": "order", "nextStageIndex": 0, "index": 1}]}})");
    // Neither a strategy nor a next level is given, so this level relies on the defaults for both.
    content().write("assets/map/Desert.json", R"({"class": "Tamsel.Map.LevelData", "fields": {
      "index": 1, "id": 2, "stages": [{"id": 10, "name": "Dune", "index": 2}]}})");
    content().write("assets/map/Peak.json", R"({"class": "Tamsel.Map.LevelData", "fields": {
      "index": 2, "id": 7, "stages": [{"id": 11, "name": "Foot", "index": 3},
                                      {"localIndex": 1, "id": 12, "name": "Summit", "index": 4}]}})");
    // The order of this list gives the positions used for moves: Forest 0, Desert 1, Peak 2. The
    // ids in the level files are 1, 2 and 7, and those are what a save file stores.
    content().write("assets/map/Versus.json", R"({"class": "Tamsel.Map.MapManager", "fields": {
      "_mapFile": "versusMap", "levels": ["asset:map/Forest", "asset:map/Desert", "asset:map/Peak"]}})");
    // Tour refers to the same Desert asset as Versus, so both maps share its current stage and
    // spawn counter.
    content().write("assets/map/Tour.json", R"({"class": "Tamsel.Map.MapManager", "fields": {
      "_mapFile": "tourMap", "levels": ["asset:map/Desert"]}})");
    // Both maps are marked as default, so the order of the configs decides which is current after
    // Init. Versus sets no prefix, and its stage scenes are looked for under "Game/".
    content().write("assets/map/Loader.json", R"({"class": "Tamsel.Map.MapLoader", "fields": {
      "saveFile": "spawns",
      "spawnCounter": {"isValue": true},
      "OnMapLoad": "asset:events/OnMapLoad", "OnMapLoaded": "asset:events/OnMapLoaded",
      "OnLoadScene": "asset:events/OnLoadScene",
      "mapConfigs": [{"map": "asset:map/Versus", "isDefault": true},
                     {"map": "asset:map/Tour", "isDefault": true, "saveMap": false, "mapPrefix": "Tour/"}]}})");
    content().write("assets/map/Labels.json", R"({"class": "Tamsel.Map.MapLoaderLabels", "fields": {
      "map": "asset:map/Loader"}})");
    // The stage scenes follow the pattern "Game/", level name, "/", stage name. They are empty,
    // since the tests only look at whether they are loaded and active.
    for (const char* s :
         {"Gameplay", "Menu", "Game/Forest/Stage1", "Game/Forest/Stage2", "Game/Desert/Dune"}) {
      content().write(std::string("scenes/") + s + ".json", R"({"objects": []})");
    }
    // The controller lives on an object that outlasts scene changes and listens to the loader's
    // OnLoadScene event. Without this scene, a request is announced but nothing loads it.
    content().write("scenes/MapBoot.json", R"({"objects": [{"name": "Controller", "components": [
      {"class": "Tamsel.Collections.DontDestroyOnLoad"},
      {"class": "Tamsel.SceneManagement.MapSceneController", "fields": {
        "OnLoadSceneAsync": {"list": [{"speaker": "asset:events/OnLoadScene", "eventName": "OnResponse"}]}}}]}]})");

    loader_ = rt().assets().get<MapLoader>("map/Loader");
    EXPECT_NE(loader_, nullptr);
  }

  MapLoader& loader() { return *loader_; }
  // Both lookups dereference the result at once, so the name has to be one written by the
  // constructor.
  MapManager& map(const std::string& name) { return *rt().assets().get<MapManager>("map/" + name); }
  LevelData& level(const std::string& name) { return *rt().assets().get<LevelData>("map/" + name); }
  // Hears a named event on any object, such as a map's OnLevelLoad; the overload below takes the
  // name of an event asset. A probe only records what is raised after this call.
  MapProbe& listen(engine::Object* speaker, const std::string& event = "OnResponse") {
    auto& probe = add<MapProbe>("probe");
    Tamsel::Events::EventController::EventLinker(&probe, speaker, event, "Heard");
    return probe;
  }
  MapProbe& listen(const std::string& eventAsset) {
    return listen(rt().assets().get<EventObject>("events/" + eventAsset));
  }
  // Puts a stored save file into the data folder under the name a map will look for. The folder is
  // created first because copy_file does not make missing directories. Call this before Init,
  // which reads the saves.
  void golden(const std::string& name, const std::string& as) {
    fs::create_directories(dataDir());
    fs::copy_file(fs::path(GAPSHOT_TESTDATA_DIR) / "nrbf" / name, dataDir() / as,
                  fs::copy_options::overwrite_existing);
  }
  bool saved(const std::string& file) const { return fs::exists(dataDir() / file); }
  // Gives "Level/Stage", or "none" when the map has no current level or the level has no current
  // stage.
  std::string stageName(const MapManager& m) const {
    const LevelData* l = m.currentLevel.get();
    return l && l->currentStage() ? l->name() + "/" + l->currentStage()->name : "none";
  }

 private:
  MapLoader* loader_ = nullptr;
};

TEST_F(Maps, InitStartsEveryMapAndTheLastDefaultIsCurrent) {
  // Linked before Init, because the map announces its first level during that call.
  MapProbe& versusLoads = listen(&map("Versus"), "OnLevelLoad");
  // Versus is started too, though Tour, the later of the two defaults, ends up as the current map.
  loader().Init();
  EXPECT_EQ(loader().currentMap, &map("Tour"));
  EXPECT_EQ(stageName(map("Versus")), "Forest/Stage1");
  EXPECT_EQ(stageName(map("Tour")), "Desert/Dune");
  ASSERT_EQ(versusLoads.heard.size(), 1u);
  EXPECT_EQ(versusLoads.heard[0].object<LevelData>(0), &level("Forest"));
  EXPECT_EQ(loader().spawnCounter.value(), 0) << "no counter file yet";
}

TEST_F(Maps, SavedFilesGiveTheStartPositionAndTheCounter) {
  golden("LevelSaveData.dat", "versusMap.dat");  // written by .NET: level 7, stage 12
  ASSERT_TRUE(SaveUtility::SaveAsBinaryFormatter(std::int32_t{41}, "spawns"));
  loader().Init();
  EXPECT_EQ(stageName(map("Versus")), "Peak/Summit");
  // The whole save is kept on the level it belongs to. Its stage is found by id 12, which is
  // Summit at position 1; the last number plays no part while the id matches.
  EXPECT_EQ(level("Peak").saveData, (LevelSaveData{7, 12, 2, 3}));
  EXPECT_EQ(loader().spawnCounter.value(), 41);
}

TEST_F(Maps, AMapThatIgnoresItsSaveStartsAtItsConfiguredLevel) {
  golden("LevelSaveData.dat", "versusMap.dat");
  // The save in place points at Peak, so starting in Desert shows that the configured index 1 was
  // used, and the level gets no save data.
  map("Versus").dontLoadFromSave = true;
  map("Versus").currentLevelIndex = 1;
  loader().Init();
  EXPECT_EQ(stageName(map("Versus")), "Desert/Dune");
  EXPECT_FALSE(level("Desert").saveData);
}

TEST_F(Maps, MovesSaveThePositionOnlyWhenTheMapIsConfiguredTo) {
  loader().Init();
  // The arguments are the map's name, the level's position and the stage's position. The file
  // checked below holds the ids 1 and 2 for the positions 0 and 1.
  EXPECT_EQ(loader().Update("Versus", 0, 1), &level("Forest"));
  EXPECT_EQ(stageName(map("Versus")), "Forest/Stage2");
  LevelSaveData file;
  ASSERT_TRUE(SaveUtility::LoadFromBinaryFormatter("versusMap", file));
  EXPECT_EQ(file, (LevelSaveData{1, 2, 0, 0}));

  // Tour is configured with saveMap false, so the move that follows must leave no file behind.
  ASSERT_TRUE(loader().SetMapConfig("Tour"));
  loader().Update();
  EXPECT_FALSE(saved("tourMap.dat"));

  // An unknown map gives null and does not disturb the current one.
  EXPECT_EQ(loader().Update("Nowhere", 0, 0), nullptr);
  EXPECT_EQ(loader().currentMap, &map("Tour"));
  EXPECT_EQ(loader().GetMapConfig("Nowhere"), nullptr);
  EXPECT_EQ(loader().GetParentScene("Nowhere"), std::nullopt);
  EXPECT_EQ(loader().GetScenePath(), "Tour/");
  EXPECT_EQ(loader().GetParentScene("Versus"), "Gameplay");
}

TEST_F(Maps, FinishedLevelsHandOverByTheirStrategy) {
  loader().Init();
  MapManager& versus = map("Versus");
  // Linked after Init, so the three announcements counted below belong to the three moves,
  // including the one that restarts Desert.
  MapProbe& loads = listen(&versus, "OnLevelLoad");
  // Forest's limit is 1 and its counter starts at 1, so this move is allowed and raises the
  // counter to 2. The next one is refused, which finishes the level.
  versus.UpdateMap();
  EXPECT_EQ(stageName(versus), "Forest/Stage2");
  versus.UpdateMap();  // Forest's limit is reached: on to the level at its nextLevelIndex
  EXPECT_EQ(stageName(versus), "Desert/Dune");
  versus.UpdateMap();  // Desert's strategy is none: it starts again
  EXPECT_EQ(stageName(versus), "Desert/Dune");
  // Back at 1, so the level was initialized anew and did not merely stay on its stage.
  EXPECT_EQ(level("Desert").spawnCounter, 1);
  EXPECT_EQ(loads.heard.size(), 3u);

  // A jump beyond Forest's limit finds no stage, so Forest counts as finished.
  level("Forest").Initialize();
  // Uses up Forest's single extra spawn, so that the jump below is refused.
  level("Forest").UpdateStage();
  versus.UpdateMap(0, 0);
  EXPECT_EQ(stageName(versus), "Desert/Dune");

  // Positions outside the map change nothing.
  EXPECT_EQ(versus.UpdateMap(9), &level("Desert"));
  // A level position of -1 is ignored even though the stage position is valid.
  EXPECT_EQ(versus.UpdateMap(-1, 0), &level("Desert"));
  // Desert has a single stage, so its current stage is the last one, while the level itself is
  // second of three. Peak is third and therefore last.
  EXPECT_TRUE(versus.IsStageLastInLevel());
  EXPECT_FALSE(versus.IsLevelLast());
  EXPECT_FALSE(versus.IsStageLast(&level("Peak"))) << "Peak has no current stage";
  EXPECT_TRUE(versus.IsLevelLast(&level("Peak")));
}

// The counter stops at INT32_MAX, where adding one would overflow. A negative saved count is taken
// as 0, so one load brings it to 1.
TEST_F(Maps, SavedCountersAtTheEdgesOfTheIntRangeCountWithoutOverflow) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {INT32_MAX, INT32_MAX},  // saved, after one more load
      {INT32_MIN, 1},          // a negative count of loads reads as none
  };
  for (const auto& [saved, afterALoad] : cases) {
    ASSERT_TRUE(SaveUtility::SaveAsBinaryFormatter(saved, "spawns"));
    loader().Init();
    // Init makes Tour current, so Versus is chosen again in each round.
    loader().SetMapConfig("Versus");
    loader().LoadLevel();
    EXPECT_EQ(loader().spawnCounter.value(), afterALoad) << saved;
  }
}

TEST_F(Maps, LoadLevelAsksForTheStageSceneAndCountsTheLoad) {
  loader().Init();
  loader().SetMapConfig("Versus");
  MapProbe& requests = listen("OnLoadScene");
  MapProbe& mapLoads = listen("OnMapLoad");
  EXPECT_EQ(loader().LoadLevel(), &level("Forest"));
  ASSERT_EQ(requests.heard.size(), 1u);
  // This refers into the probe's vector, which may move its elements when another request is
  // recorded, so it is read before the second load.
  const Objs& r = requests.heard[0];
  // The path is built from the names of the current level and stage; "Gameplay" at position 2 is
  // the parent scene.
  EXPECT_EQ(r.get<std::string>(0), "Game/Forest/Stage1");
  EXPECT_EQ(r.get<std::int32_t>(1), 1);
  EXPECT_EQ(r.get<std::string>(2), "Gameplay");
  EXPECT_EQ(r.get<std::int32_t>(3), 0);
  EXPECT_EQ(r.get<std::int32_t>(4), -1);

  EXPECT_EQ(loader().spawnCounter.value(), 1);
  // The count is written during the load itself, so it survives without a separate save call.
  std::int32_t file = 0;
  ASSERT_TRUE(SaveUtility::LoadFromBinaryFormatter("spawns", file));
  EXPECT_EQ(file, 1);
  ASSERT_EQ(mapLoads.heard.size(), 1u);
  EXPECT_EQ(mapLoads.heard[0].object<MapManager>(0), &map("Versus"));
  // Listeners receive the count with this load already included.
  EXPECT_EQ(mapLoads.heard[0].get<std::int32_t>(1), 1);

  // Moving and loading in one: the next stage of the current level.
  loader().UpdateWithSceneLoad();
  EXPECT_EQ(requests.heard.back().get<std::string>(0), "Game/Forest/Stage2");
  EXPECT_EQ(loader().spawnCounter.value(), 2);
}

TEST_F(Maps, TheStageSceneBecomesActiveAndIsReportedOnlyWhenItArrives) {
  // Loaded first so that the controller is listening before the loader sends its request.
  ASSERT_TRUE(rt().scenes().load("MapBoot"));
  loader().Init();
  loader().SetMapConfig("Versus");
  MapProbe& loaded = listen("OnMapLoaded");
  // Additive loading keeps MapBoot in place. The two scenes also show that a scene arriving
  // without being asked for as a stage raises no notice.
  ASSERT_TRUE(rt().scenes().load("Gameplay", engine::LoadMode::Additive));
  ASSERT_TRUE(rt().scenes().load("Menu", engine::LoadMode::Additive));
  EXPECT_TRUE(loaded.heard.empty()) << "other scenes are no map load";

  engine::Scene* before = rt().scenes().active();
  loader().LoadLevel();
  // LoadLevel only asks for the scene; the active scene changes in the following step, once the
  // stage has arrived.
  EXPECT_EQ(rt().scenes().active(), before);
  step();
  engine::Scene* stage = rt().scenes().find("Game/Forest/Stage1");
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(rt().scenes().active(), stage);
  ASSERT_EQ(loaded.heard.size(), 1u);
  EXPECT_EQ(loaded.heard[0].object<MapManager>(0), &map("Versus"));
  EXPECT_EQ(loaded.heard[0].get<std::int32_t>(1), 1);
}

TEST_F(Maps, TheMapSceneControllerTakesALevelForItsStage) {
  ASSERT_TRUE(rt().scenes().load("MapBoot"));
  // Init gives Desert its current stage, which the controller needs to work out the scene's path
  // from the level passed to it.
  loader().Init();
  rt().assets()
      .get<EventObject>("events/OnLoadScene")
      ->Invoke(Objs{engine::Value(&level("Desert")), 1, "", 0});
  step();
  EXPECT_NE(rt().scenes().find("Game/Desert/Dune"), nullptr);

  // This level has no stages, so there is no stage name to form a path from.
  LevelData& empty = rt().assets().create<LevelData>("Empty");
  rt().assets()
      .get<EventObject>("events/OnLoadScene")
      ->Invoke(Objs{engine::Value(&empty), 1, "", 0});
  step();
  EXPECT_EQ(rt().scenes().loaded().size(), 2u) << "a level without a stage asks for nothing";
}

TEST_F(Maps, LabelsDescribeTheCurrentPosition) {
  auto* labels = rt().assets().get<MapLoaderLabels>("map/Labels");
  ASSERT_NE(labels, nullptr);
  // Before Init there is no current map, and the labels answer with the text "null" and with -1.
  EXPECT_EQ(labels->gameMode(), "null");
  EXPECT_EQ(labels->levelNumber(), -1);

  loader().Init();
  loader().SetMapConfig("Versus");
  // Read by property name, as analytics does.
  auto read = [&](const char* property) {
    // The read goes through the type registry, so it also checks that the property is registered
    // under this name. The cast gives targetOf the engine::Object pointer.
    return labels->type().property(property)->read(
        engine::targetOf(static_cast<engine::Object*>(labels)));
  };
  EXPECT_EQ(read("gameMode"), engine::Value("Versus"));
  EXPECT_EQ(read("levelID"), engine::Value(1));
  EXPECT_EQ(read("levelStageID"), engine::Value("1$1"));
  // The numbers count from 1 and the ids come from content, so Forest is level number 1 by its
  // position 0 and level id 1 by its file.
  EXPECT_EQ(read("levelNumber"), engine::Value(1));
  EXPECT_EQ(read("stageNumber"), engine::Value(1));
  loader().Update(0, 1);
  // The move put stage position 1 in place: the index shows it unchanged, and the number adds one.
  EXPECT_EQ(read("stageLocalIndex"), engine::Value(1));
  EXPECT_EQ(read("stageLocalNumber"), engine::Value(2));
}

TEST_F(Maps, PositionTextsSplitAtTheDollarSign) {
  EXPECT_EQ(MapManager::GetStringID(3, 12), "3$12");
  struct Case {
    const char* text;
    std::int32_t level, stage;
  };
  // A part that is missing or not a number reads as 0, and a text without a dollar sign is all
  // level. With a second sign, as in "1$2$3", the level is still 1 but no stage number can be
  // read, so it is 0.
  for (const Case& c : {Case{"3$12", 3, 12}, Case{"-2$0", -2, 0}, Case{"3", 3, 0}, Case{"$4", 0, 4},
                        Case{"a$b", 0, 0}, Case{"", 0, 0}, Case{"1$2$3", 1, 0}}) {
    EXPECT_EQ(MapManager::GetLevelID(c.text), c.level) << c.text;
    EXPECT_EQ(MapManager::GetStageID(c.text), c.stage) << c.text;
  }
}

TEST_F(Maps, TheSelectedLevelKeepsNumbersBesideItsIndices) {
  auto& selected = rt().assets().create<SelectedLevelData>("Selected");
  // After the map's name come the level index, the stage index and the stage index within the
  // level. Each number is its index plus one, so 0, 4 and 1 read as 1, 5 and 2.
  selected.Set("Versus", 0, 4, 1);
  EXPECT_EQ(selected.gameMode, "Versus");
  EXPECT_EQ(selected.levelNumber(), 1);
  EXPECT_EQ(selected.stageNumber(), 5);
  EXPECT_EQ(selected.localStageNumber(), 2);
  selected.SetLocalLevelIndex(2);
  EXPECT_EQ(selected.localLevelIndex(), 2);
  // The number follows the index: changing the level index to 2 gives level number 3 without
  // another Set.
  EXPECT_EQ(selected.levelNumber(), 3);
}

}  // namespace
