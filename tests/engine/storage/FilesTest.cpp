// Whole-file reads and atomic replacement, including interrupted saves.
#include "engine/storage/Files.h"
#include "tests/engine/storage/FileBytes.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine::storage {
namespace {

using testing::asBytes;
using testing::readText;
using testing::writeText;
using testing_support::TempDirectory;

TEST(Files, WritesReplaceAndReadBack) {
  TempDirectory folder;
  const auto file = folder / "soundInfo.dat";
  ASSERT_TRUE(writeFileAtomic(file, "first version, longer").ok());
  ASSERT_TRUE(writeFileAtomic(file, "second").ok());
  auto bytes = readFile(file);
  ASSERT_TRUE(bytes.ok()) << bytes.error();
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "second");
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"soundInfo.dat"});  // no temporaries

  ASSERT_TRUE(writeFileAtomic(file, "").ok());
  EXPECT_TRUE(readFile(file)->empty());
}

// A save of the bytes a file holds already leaves the file alone; any other bytes replace it.
TEST(Files, AWriteOfTheSameBytesLeavesTheFile) {
  TempDirectory folder;
  const auto file = folder / "cost.dat";
  const auto inode = [&] {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
  };
  ASSERT_TRUE(writeFileAtomic(file, "same").ok());
  const auto first = inode();
  ASSERT_TRUE(writeFileAtomic(file, "same").ok());
  EXPECT_EQ(inode(), first);
  for (const char* other : {"sam", "same!", "SAME"}) {
    ASSERT_TRUE(writeFileAtomic(file, other).ok());
    EXPECT_EQ(readText(file), other);
  }
  EXPECT_NE(inode(), first);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"cost.dat"});
}

TEST(Files, ReadFailuresSayWhy) {
  TempDirectory folder;
  writeText(folder / "big", std::string(100, 'x'));
  const std::pair<Result<std::vector<std::uint8_t>>, const char*> cases[] = {
      {readFile(folder / "missing"), "No such file or directory"},
      {readFile(folder.path()), "is not a regular file"},
      {readFile(folder / "big", 99), "100 bytes, more than the limit of 99"},
  };
  for (const auto& [result, message] : cases) {
    ASSERT_FALSE(result.ok()) << message;
    EXPECT_NE(result.error().find(message), std::string::npos) << result.error();
  }
  EXPECT_EQ(readFile(folder / "big", 100)->size(), 100u);
}

TEST(Files, WriteFailuresLeaveNothingBehind) {
  TempDirectory folder;
  writeText(folder / "plain", "x");
  // A folder that is a file, a folder that does not exist, a target that is a folder.
  auto underFile = writeFileAtomic(folder / "plain" / "save.dat", "data");
  EXPECT_FALSE(underFile.ok());
  EXPECT_NE(underFile.error().find("cannot create a temporary file"), std::string::npos);
  EXPECT_FALSE(writeFileAtomic(folder / "absent" / "save.dat", "data").ok());
  std::filesystem::create_directory(folder / "taken");
  auto onFolder = writeFileAtomic(folder / "taken", "data");
  ASSERT_FALSE(onFolder.ok());
  EXPECT_NE(onFolder.error().find("cannot replace"), std::string::npos) << onFolder.error();
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"plain", "taken"}));
}

TEST(Files, AWriteAbandonedBeforeCommitKeepsTheOldFile) {
  TempDirectory folder;
  const auto file = folder / "mapInfo.dat";
  writeText(file, "old, whole");
  {
    auto writer = AtomicFileWriter::open(file);
    ASSERT_TRUE(writer.ok()) << writer.error();
    ASSERT_TRUE(writer->write(asBytes("new but never commi")).ok());
    EXPECT_EQ(readText(file), "old, whole");
  }  // a failure between write and rename
  EXPECT_EQ(readText(file), "old, whole");
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"mapInfo.dat"});
}

TEST(Files, AProcessKilledBeforeTheRenameKeepsTheOldFile) {
  TempDirectory folder;
  const auto file = folder / "mapInfo.dat";
  writeText(file, "old, whole");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto writer = AtomicFileWriter::open(file);
    if (writer) (void)writer->write(asBytes("half of the new"));
    raise(SIGKILL);  // dies with the temporary file written and not renamed
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(readText(file), "old, whole");
  const auto left = folder.entries();
  ASSERT_EQ(left.size(), 2u);  // the target and the dead writer's temporary
  EXPECT_TRUE(left[0].starts_with(".mapInfo.dat.tmp-")) << left[0];

  // The next save is not disturbed by the stray temporary.
  ASSERT_TRUE(writeFileAtomic(file, "new, whole").ok());
  EXPECT_EQ(readText(file), "new, whole");
  EXPECT_EQ(folder.entries().size(), 2u);
}

}  // namespace
}  // namespace engine::storage
