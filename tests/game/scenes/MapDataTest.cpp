// Levels and stages: the id map and pools, the start stage and saved positions, the next stage by
// strategy under the spawn limit, id remaps.
#include "engine/core/AssetDatabase.h"
#include "game/persistence/SaveUtility.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/SceneTypes.h"
#include "tests/support/Headless.h"

#include <filesystem>
#include <set>

namespace {

using Tamsel::Map::LevelData;
using Tamsel::Map::SpawnStrategy;
using Tamsel::Map::Stage;

// Supplies levels built in code as well as a content folder for levels read from JSON.
class MapData : public testing_support::HeadlessWithContent {
 public:
  MapData() { registerSceneTypes(engine::registry()); }

  // A level whose stages have these ids (positions 0, 1, ...), all with one strategy.
  LevelData& level(std::vector<std::int32_t> ids, SpawnStrategy strategy = SpawnStrategy::none) {
    // The stages are complete when the level is returned. Tests hold pointers into l.stages, and
    // adding a stage afterwards could move the elements and leave those pointers invalid.
    auto& l = rt().assets().create<LevelData>("Forest");
    for (std::size_t i = 0; i < ids.size(); ++i) {
      Stage s;
      s.localIndex = static_cast<std::int32_t>(i);
      s.id = ids[i];
      s.name = "Stage" + std::to_string(i + 1);
      s.spawnStrategy = strategy;
      l.stages.push_back(s);
    }
    return l;
  }
  // currentStage() points into the level's own stage vector, so subtracting its start gives the
  // position; -1 stands for no current stage.
  static std::int32_t position(const LevelData& l) {
    const Stage* s = l.currentStage();
    return s ? static_cast<std::int32_t>(s - l.stages.data()) : -1;
  }

 private:
};

// The id 20 occurs at positions 1 and 2. The map keeps the first, and the pools hold one position
// per distinct id: 0, 1 and 3. Position 2 is in neither, yet it can still be the configured start.
TEST_F(MapData, InitializeMapsIdsOnceAndStartsAtTheConfiguredStage) {
  LevelData& l = level({10, 20, 20, 30});
  l.currentStageIndex = 2;
  l.Initialize();
  EXPECT_EQ(l.stageMap, (std::map<std::int32_t, std::int32_t>{{10, 0}, {20, 1}, {30, 3}}));
  EXPECT_EQ(l.startRandomStages, (std::vector<std::int32_t>{0, 1, 3}));
  EXPECT_EQ(l.smartRandomStages, l.startRandomStages);
  EXPECT_EQ(position(l), 2);
  EXPECT_EQ(l.spawnCounter, 1);

  // A second Initialize keeps the map and restarts the counter.
  l.spawnCounter = 5;
  l.Initialize();
  EXPECT_EQ(l.startRandomStages.size(), 3u);
  EXPECT_EQ(l.spawnCounter, 1);
}

// The counter starts at 1 for the start stage, and a spawn is refused once it exceeds the limit.
// With limit 2 it goes 1, 2, 3 and then stops, so three stages are played; with limit 0 the start
// stage is the only one.
TEST_F(MapData, TheSpawnLimitCountsTheStartStage) {
  struct Case {
    std::int32_t limit;
    int spawned;  // stages played before the level is finished
  };
  for (const Case c : {Case{0, 1}, Case{2, 3}}) {
    LevelData& l = level({1, 2, 3}, SpawnStrategy::order);
    // The stages form a ring, 0 to 1 to 2 and back to 0, so nothing but the limit can end the loop
    // below.
    for (auto& s : l.stages)
      s.nextStageIndex = (s.localIndex + 1) % 3;
    l.hasStageSpawnLimit = true;
    l.stageSpawnLimit = c.limit;
    l.Initialize();
    int spawned = l.currentStage() ? 1 : 0;
    while (l.UpdateStage())
      ++spawned;
    EXPECT_EQ(spawned, c.spawned) << "limit " << c.limit;
    EXPECT_EQ(l.currentStage(), nullptr);
    const std::int32_t counter = l.spawnCounter;
    EXPECT_EQ(l.UpdateStage(), nullptr);
    EXPECT_EQ(l.spawnCounter, counter) << "a refused spawn does not count";
    // Naming a stage does not get round the limit.
    EXPECT_EQ(l.UpdateStage(0), nullptr);
  }
}

TEST_F(MapData, OrderFollowsNextStageIndexAndNoneEndsTheLevel) {
  LevelData& l = level({1, 2, 3}, SpawnStrategy::order);
  // With limit 3 the counter passes from 1 to 4 over three repeats of the same stage, and the
  // fourth request is refused.
  l.stages[0].nextStageIndex = 0;  // repeats itself
  l.hasStageSpawnLimit = true;
  l.stageSpawnLimit = 3;
  l.Initialize();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(l.UpdateStage(), &l.stages[0]);
  EXPECT_EQ(l.UpdateStage(), nullptr) << "the limit ends the repetition";

  LevelData& m = level({1, 2}, SpawnStrategy::none);
  m.Initialize();
  EXPECT_EQ(m.UpdateStage(), nullptr);
  // The strategy gave no stage, but the attempt was counted. This differs from a refusal by the
  // spawn limit, which leaves the counter as it was.
  EXPECT_EQ(m.spawnCounter, 2);

  // A jump picks the stage and counts; a position outside the level gives none.
  m.Initialize();
  EXPECT_EQ(m.UpdateStage(1), &m.stages[1]);
  EXPECT_EQ(m.spawnCounter, 2);
  // The jump made stage 1 current, so its strategy now decides the next step. Position 9 does not
  // exist among two stages, so the result is null.
  m.stages[1].spawnStrategy = SpawnStrategy::order;
  m.stages[1].nextStageIndex = 9;
  EXPECT_EQ(m.UpdateStage(), nullptr);
}

TEST_F(MapData, SmartRandomDrawsWithoutRepeatsUntilItsLimit) {
  struct Case {
    std::vector<std::int32_t> ids;
    std::int32_t limit;
  };
  // In the first case four draws empty the pool; in the second, three draws leave two of five.
  // Either way the limit is reached, so the next draw starts from a full pool and leaves one less
  // than the number of ids: 3 and 4.
  for (const Case& c : {Case{{1, 2, 3, 4}, 4}, Case{{1, 2, 3, 4, 5}, 3}}) {
    // Repeated over fixed seeds so that a lucky order cannot hide a repeat, and a failure names
    // the seed that reproduces it.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      rt().random().seed(seed);
      LevelData& l = level(c.ids, SpawnStrategy::smartRandom);
      l.smartRandomLimit = c.limit;
      l.Initialize();
      std::set<const Stage*> first;
      for (std::int32_t i = 0; i < c.limit; ++i)
        first.insert(l.GetSmartRandomStage());
      EXPECT_EQ(first.size(), static_cast<std::size_t>(c.limit)) << "seed " << seed;
      // The next draw refills the pool first: any stage may come, and one slot is gone.
      EXPECT_NE(l.GetSmartRandomStage(), nullptr);
      EXPECT_EQ(l.smartRandomStages.size(), c.ids.size() - 1);
    }
  }

  // A limit above the number of distinct ids refills once the pool is empty.
  LevelData& l = level({1, 2}, SpawnStrategy::smartRandom);
  // Two ids run out long before five draws are made, so the refill must also happen on an empty
  // pool, not just at the limit.
  l.smartRandomLimit = 5;
  l.Initialize();
  for (int i = 0; i < 6; ++i)
    EXPECT_NE(l.GetSmartRandomStage(), nullptr);
}

TEST_F(MapData, TheStartStageResumesAtTheSavedOne) {
  auto& remaps = rt().assets().create<MapIDSettings>("remaps");
  // Reads as: level 2, stage 5 is now level 7, stage 9.
  remaps.remaps = {{"2$5", 7, 9}};
  remaps.Init();

  struct Case {
    const char* what;
    LevelSaveData save;
    std::int32_t position;
  };
  // The save's second number is the stage id and its last is an index, used when the id is 0. Id
  // 30 is found at position 2. Id 5 is not in the level, but the remap turns it into 9, which sits
  // at position 4. When nothing matches, the level starts at position 0.
  const std::vector<Case> cases = {
      {"by stage id", {2, 30, 0, 0}, 2},
      {"an older save by its index", {2, 0, 0, 3}, 3},
      {"an older save whose index has no stage", {2, 0, 0, 40}, 0},
      {"a remapped position", {2, 5, 0, 0}, 4},
      {"an unknown id", {2, 77, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    LevelData& l = level({10, 20, 30, 4, 9});
    l.remapSettings = &remaps;
    l.saveData = c.save;
    l.Initialize();
    EXPECT_EQ(position(l), c.position) << c.what;
  }

  // -1 starts at a random stage, also with a save.
  std::set<std::int32_t> starts;
  // If the save decided the start, stage id 2 would give position 1 for each seed and the set
  // would hold a single entry.
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    rt().random().seed(seed);
    LevelData& l = level({1, 2, 3, 4});
    l.currentStageIndex = -1;
    l.saveData = LevelSaveData{0, 2, 0, 0};
    l.Initialize();
    starts.insert(position(l));
  }
  EXPECT_GT(starts.size(), 1u);

  // A configured start outside the level falls back to a random stage.
  LevelData& l = level({1, 2});
  // Which stage is drawn is left open; the test only requires that there is one.
  l.currentStageIndex = 6;
  l.Initialize();
  EXPECT_NE(l.currentStage(), nullptr);
}

// Every way of asking for a stage answers null, and with no current stage there is no position to
// save.
TEST_F(MapData, ALevelWithoutStagesHasNoStageToGive) {
  LevelData& l = level({}, SpawnStrategy::random);
  l.Initialize();
  EXPECT_EQ(l.currentStage(), nullptr);
  EXPECT_EQ(l.GetRandomStage(), nullptr);
  EXPECT_EQ(l.GetSmartRandomStage(), nullptr);
  EXPECT_EQ(l.UpdateStage(), nullptr);
  EXPECT_FALSE(l.MakeSaveData());
}

TEST_F(MapData, SavingWritesThePositionAndKeepsItInMemoryOnlyWhenAsked) {
  LevelData& l = level({10, 20});
  l.id = 3;
  l.currentStageIndex = 1;
  l.Initialize();
  ASSERT_TRUE(l.MakeSaveData());
  // The save holds ids, not positions: level id 3 and stage id 20, although the stage sits at
  // position 1.
  EXPECT_EQ(*l.MakeSaveData(), (LevelSaveData{3, 20, 0, 0}));

  // A different save is put in memory first, so the checks can tell whether Save clears it, leaves
  // it or replaces it.
  l.saveData = LevelSaveData{1, 1, 0, 0};
  l.Save("mapInfo");
  EXPECT_FALSE(l.saveData) << "not kept without loadFromRuntimeSave";
  LevelSaveData file;
  ASSERT_TRUE(Tamsel::Utility::SaveUtility::LoadFromBinaryFormatter("mapInfo", file));
  EXPECT_EQ(file, (LevelSaveData{3, 20, 0, 0}));
  l.loadFromRuntimeSave = true;
  l.Save("mapInfo");
  EXPECT_EQ(l.saveData, (LevelSaveData{3, 20, 0, 0}));

  // Later starts resume there.
  l.UpdateStage(0);
  l.Initialize();
  EXPECT_EQ(position(l), 1);
}

TEST_F(MapData, RemapsAnswerByTheirKey) {
  auto& s = rt().assets().create<MapIDSettings>("remaps");
  // The second entry repeats the first one's key with other targets, to show which of the two
  // wins.
  s.remaps = {{"3$12", 4, 1}, {"3$12", 9, 9}, {"1$1", 2, 2}};
  s.Init();
  EXPECT_EQ(MapIDSettings::Key(3, 12), "3$12");
  std::int32_t level = 0, stage = 0;
  EXPECT_TRUE(s.GetID(3, 12, level, stage));
  EXPECT_EQ(level, 4) << "a repeated key keeps its first entry";
  EXPECT_EQ(stage, 1);
  // Swapping level and stage makes a different key, "12$3". A miss overwrites both outputs with
  // -1, so values from an earlier lookup do not linger.
  EXPECT_FALSE(s.GetID(12, 3, level, stage));
  EXPECT_EQ(level, -1);
  EXPECT_EQ(stage, -1);
  EXPECT_TRUE(s.GetStageID(1, 1, stage));
  EXPECT_EQ(stage, 2);
  EXPECT_FALSE(s.GetLevelID(1, 2, level));
}

// Enum values are written by name in content, and fields that are left out keep their defaults. A
// wrong name fails the load with an error that gives the path down to the field.
TEST_F(MapData, LevelsComeFromContent) {
  content().write("assets/map/Remaps.json", R"({"class": "MapIDSettings", "fields": {
    "remaps": [{"from": "1$2", "levelId": 1, "stageId": 3}]}})");
  content().write("assets/map/Forest.json", R"({"class": "Tamsel.Map.LevelData", "fields": {
    "index": 0, "id": 1, "spawnStrategy": "order", "nextLevelIndex": 0, "smartRandomLimit": 2,
    "hasStageSpawnLimit": true, "stageSpawnLimit": 4,
    "stages": [
      {"localIndex": 0, "id": 1, "name": "Stage1", "spawnStrategy": "smartRandom", "index": 0},
      {"localIndex": 1, "id": 2, "name": "Stage2", "spawnStrategy": "order", "nextStageIndex": 0, "index": 1}]}})");
  auto* l = rt().assets().get<LevelData>("map/Forest");
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->stages[1].spawnStrategy, SpawnStrategy::order);
  EXPECT_EQ(l->stages[0].nextStageIndex, -1) << "the default when content leaves it out";
  l->Initialize();
  // The content sets no start stage, so the level begins at position 0.
  EXPECT_EQ(l->currentStage()->name, "Stage1");

  content().write("assets/map/Bad.json", R"({"class": "Tamsel.Map.LevelData", "fields": {
    "stages": [{"spawnStrategy": "sometimes"}]}})");
  auto bad = rt().assets().load("map/Bad");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("/fields/stages/0/spawnStrategy"), std::string::npos) << bad.error();
}

}  // namespace
