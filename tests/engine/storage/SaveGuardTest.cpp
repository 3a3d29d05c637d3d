// Save files that cannot be read are kept, failed writes are logged once, and temporaries left by
// an interrupted save are cleared.
#include "engine/storage/SaveGuard.h"
#include "tests/engine/storage/FileBytes.h"
#include "tests/support/TempDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

namespace engine::storage {
namespace {

using testing::asBytes;
using testing::readText;
using testing::writeText;
using testing_support::TempDirectory;

// The lines logged while it lives.
class LogCapture {
 public:
  // Takes over the process-wide default logger, so whatever the code under test logs through it
  // lands in the ring buffer. The buffer keeps the last 64 lines; a test that logs more would lose
  // its oldest.
  LogCapture()
      : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)),
        previous_(spdlog::default_logger()) {
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink_));
  }
  // Without this, later tests would go on logging into the buffer of a finished one.
  ~LogCapture() { spdlog::set_default_logger(previous_); }
  std::vector<std::string> lines() const { return sink_->last_formatted(); }

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
  std::shared_ptr<spdlog::logger> previous_;
};

class SaveGuardTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, the folder before the guard. Resetting in the
  // destructor's body runs while the folder still exists.
  ~SaveGuardTest() override { guard.reset(); }
  SaveGuard guard;
  TempDirectory folder;
};

// An empty file holds nothing worth keeping, so it stays under its own name, and the failed read
// does not stop a later write to it.
TEST_F(SaveGuardTest, MissingAndEmptyFilesFailWithNothingMoved) {
  EXPECT_FALSE(guard.read(folder / "never.dat"));
  writeText(folder / "empty.dat", "");
  EXPECT_FALSE(guard.read(folder / "empty.dat"));
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"empty.dat"});
  EXPECT_TRUE(guard.write(folder / "empty.dat", asBytes("new")));
}

// There are two ways aside: the owner rejects bytes that read could deliver, or read itself gives
// up on an entry it cannot open as a file.
TEST_F(SaveGuardTest, UndecodableContentAndUnreadableEntriesAreMovedAsideWithTheirBytes) {
  LogCapture log;
  writeText(folder / "trophyCount.dat", "damaged bytes");
  ASSERT_TRUE(guard.read(folder / "trophyCount.dat"));  // readable: the owner decides
  guard.rejectContent(folder / "trophyCount.dat", "truncated");
  std::filesystem::create_directory(folder / "mapInfo.dat");  // a folder where the file should be
  EXPECT_FALSE(guard.read(folder / "mapInfo.dat"));

  const auto entries = folder.entries();
  // Entries are sorted by name, so mapInfo comes first and trophyCount is entries[1]. Log lines
  // are in order of events, so the trophyCount rejection is lines[0].
  ASSERT_EQ(entries.size(), 2u);
  for (const auto& name : entries)
    EXPECT_THAT(name,
                ::testing::MatchesRegex(R"((mapInfo|trophyCount)\.dat\.bad-[0-9]{8}T[0-9]{6}Z)"));
  EXPECT_EQ(readText(folder / entries[1]), "damaged bytes");
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(entries[1]), std::string::npos) << lines[0];

  // The owner's next save goes to a fresh file; a second bad copy takes a name of its own.
  EXPECT_TRUE(guard.write(folder / "trophyCount.dat", asBytes("x")));
  guard.rejectContent(folder / "trophyCount.dat", "again");
  // Two copies of trophyCount and one of mapInfo. The stamp counts whole seconds, so the second
  // copy may well fall in the same second as the first and still must not overwrite it.
  EXPECT_EQ(folder.entries().size(), 3u);
}

// Ten writes fail but two lines appear, one for each path, so a save retried after every shot does
// not flood the log.
TEST_F(SaveGuardTest, AFailedWriteIsLoggedOncePerFile) {
  LogCapture log;
  writeText(folder / "blocker", "a file where a folder should be");
  for (int shot = 0; shot < 5; ++shot) {
    EXPECT_FALSE(guard.write(folder / "blocker" / "trophyCount.dat", asBytes("1")));
    EXPECT_FALSE(guard.write(folder / "blocker" / "soundInfo.dat", asBytes("1")));
  }
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(SaveGuardTest, StaleTemporariesGoAndEverythingElseStays) {
  // A temporary has a leading dot and exactly six characters after ".tmp-". The last two names
  // miss by one rule each: "short" has five characters, and "a.tmp-AbC123" has no dot in front.
  for (const char* name : {".trophyCount.dat.tmp-AbC123", ".preferences.json.tmp-zzzzzz",
                           "trophyCount.dat", ".hidden", ".x.tmp-short", "a.tmp-AbC123"}) {
    writeText(folder / name, "x");
  }
  // The name fits the pattern, but only files are removed.
  std::filesystem::create_directory(folder / ".folder.tmp-AbC123");
  EXPECT_EQ(SaveGuard::removeStaleTemporaries(folder.path()), 2u);
  EXPECT_EQ(folder.entries(),
            (std::vector<std::string>{".folder.tmp-AbC123", ".hidden", ".x.tmp-short",
                                      "a.tmp-AbC123", "trophyCount.dat"}));
  // A folder that does not exist counts as having nothing to clear.
  EXPECT_EQ(SaveGuard::removeStaleTemporaries(folder / "missing"), 0u);
}

}  // namespace
}  // namespace engine::storage
