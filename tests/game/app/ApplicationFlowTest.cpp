// The application's road through the shipped content: start-up, menu, a game in a chosen stage,
// pause, resume, quit back to the menu, and a restart that resumes where the player was.
#include "game/core/GameManager.h"
#include "game/persistence/SaveUtility.h"
#include "game/scenes/LevelSaveData.h"
#include "game/scenes/SelectedLevelData.h"
#include "tests/game/app/Application.h"

#include <fstream>

namespace {

namespace fs = std::filesystem;
using testing_support::Application;

TEST_F(Application, GoesFromStartUpThroughAGameAndBackToTheMenu) {
  boot();
  EXPECT_TRUE(inState("AppStartState"));
  auto* chosen = rt().assets().get<Tamsel::Map::SelectedLevelData>("map/SelectedLevel");
  chosen->Set("Versus", 0, 2, 2);
  raise("OnStartGame", Objs{engine::Value(chosen)});
  ASSERT_TRUE(runUntil([&] { return inState("GameResumeState"); }))
      << "the map loads and the game resumes";
  EXPECT_EQ(stage(), "Game/Versus/Arena3");
  EXPECT_TRUE(rt().scenes().find("Gameplay"));
  EXPECT_FALSE(rt().scenes().find("Menu"));

  raise("OnPauseGame");
  EXPECT_TRUE(inState("GamePauseState"));
  EXPECT_EQ(rt().time().timeScale, 0.f);
  raise("OnResumeGame");
  EXPECT_TRUE(inState("GameResumeState"));
  EXPECT_EQ(rt().time().timeScale, 1.f);

  raise("OnQuitGame");
  EXPECT_TRUE(inState("AppStartState"))
      << "quitting passes through the quit state to the start state";
  ASSERT_TRUE(runUntil([&] { return rt().scenes().find("Menu") && stage().empty(); }));

  for (const char* file : {"mapInfo.dat", "spawnCounter.dat", "soundInfo.dat"}) {
    EXPECT_TRUE(fs::exists(dataDir() / file)) << file;
  }
  LevelSaveData saved;
  ASSERT_TRUE(Tamsel::Utility::SaveUtility::LoadFromBinaryFormatter("mapInfo", saved));
  EXPECT_EQ(saved.levelId, 1);
  EXPECT_EQ(saved.stageId, 3);

  // The next run starts where this one left: a start without a choice resumes at the saved stage.
  restart();
  boot();
  raise("OnStartGame");
  ASSERT_TRUE(runUntil([&] { return inState("GameResumeState"); }));
  EXPECT_EQ(stage(), "Game/Versus/Arena3");
}

TEST_F(Application, SavesWrittenByDotNetOrBrokenOnesAreReadOrFallBack) {
  fs::create_directories(dataDir());
  fs::copy_file(fs::path(GAPSHOT_TESTDATA_DIR) / "nrbf" / "SoundData.dat",
                dataDir() / "soundInfo.dat");
  std::ofstream(dataDir() / "mapInfo.dat") << "not a save";
  std::ofstream(dataDir() / "spawnCounter.dat");  // empty
  boot();
  EXPECT_FALSE(GameManager::instance()->soundManager->SoundActive()) << ".NET's sound record: off";
  raise("OnStartGame");
  ASSERT_TRUE(runUntil([&] { return inState("GameResumeState"); }));
  EXPECT_EQ(stage(), "Game/Versus/Arena1") << "an unreadable position starts at the first arena";
}

}  // namespace
