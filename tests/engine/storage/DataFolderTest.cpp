// Where the game keeps its files, and the override the app sets from --data-dir.
#include "engine/storage/DataFolder.h"
#include "tests/engine/storage/FileBytes.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>
#include <optional>
#include <stdlib.h>

namespace engine::storage {
namespace {

// Sets environment variables for one test and restores them after.
class Environment {
 public:
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    resetDataFolder();
  }
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(DataFolder, FollowsTheXdgRules) {
  const struct {
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/srv/data", "/home/ann", "/srv/data/gapshot"},
      {nullptr, "/home/ann", "/home/ann/.local/share/gapshot"},
      {"", "/home/ann", "/home/ann/.local/share/gapshot"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/gapshot"},  // must be absolute
  };
  for (const auto& c : cases) {
    Environment env;
    env.set("XDG_DATA_HOME", c.xdg);
    env.set("HOME", c.home);
    EXPECT_EQ(DataFolder::fromEnvironment().root(), c.expected);
    EXPECT_EQ(dataFolder().root(), c.expected);
  }
}

TEST(DataFolder, TheAppsOverrideWinsUntilReset) {
  Environment env;
  env.set("XDG_DATA_HOME", "/srv/data");
  setDataFolder(DataFolder("/tmp/from-the-command-line"));
  EXPECT_EQ(dataFolder().root(), "/tmp/from-the-command-line");
  resetDataFolder();
  EXPECT_EQ(dataFolder().root(), "/srv/data/gapshot");
}

TEST(DataFolder, FilesArePlainNamesInsideTheFolder) {
  const DataFolder folder("/data");
  EXPECT_EQ(folder.file("soundInfo.dat").value(), "/data/soundInfo.dat");
  for (const char* bad : {"", ".", "..", "../escape.dat", "sub/file.dat", "/etc/passwd"}) {
    auto path = folder.file(bad);
    ASSERT_FALSE(path.ok()) << bad;
    EXPECT_NE(path.error().find("is not a plain file name"), std::string::npos);
  }
}

TEST(DataFolder, IsCreatedOnDemand) {
  testing_support::TempDirectory temp;
  const DataFolder folder(temp / "a" / "b" / "gapshot");
  EXPECT_FALSE(std::filesystem::exists(folder.root()));
  auto path = folder.prepareFile("mapInfo.dat");
  ASSERT_TRUE(path.ok()) << path.error();
  EXPECT_TRUE(std::filesystem::is_directory(folder.root()));
  EXPECT_FALSE(std::filesystem::exists(*path));  // only the folder; the file is the caller's

  testing::writeText(temp / "file", "x");
  auto blocked = DataFolder(temp / "file" / "gapshot").create();
  ASSERT_FALSE(blocked.ok());
  EXPECT_NE(blocked.error().find("cannot create the data folder"), std::string::npos);
}

}  // namespace
}  // namespace engine::storage
