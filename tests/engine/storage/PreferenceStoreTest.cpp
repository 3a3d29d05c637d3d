// The key-value preference store: typed reads with defaults, saving, and loading whatever is on
// disk without ever failing.
#include "engine/storage/PreferenceStore.h"
#include "tests/engine/storage/FileBytes.h"
#include "tests/support/TempDirectory.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>

namespace engine::storage {
namespace {

using testing_support::TempDirectory;

// A read never converts between types. An absent key and a key of another type look the same to
// the caller: both give the default passed in, or zero when there is none.
TEST(PreferenceStore, TypedReadsFallBackWhenAbsentOrOfAnotherType) {
  PreferenceStore store;
  EXPECT_EQ(store.getInt("SlingCount"), 0);
  EXPECT_EQ(store.getInt("SlingCount", 7), 7);
  EXPECT_EQ(store.getFloat("avgLerpSpeed"), 0.0f);
  EXPECT_EQ(store.getText("name", "none"), "none");

  store.setFloat("value", 2.5f);
  EXPECT_EQ(store.getFloat("value"), 2.5f);
  EXPECT_EQ(store.getInt("value", -1), -1);  // a float is not an int
  EXPECT_EQ(store.getText("value", "x"), "x");
  store.setInt("value", 3);  // replaces the float
  EXPECT_EQ(store.getInt("value"), 3);
  EXPECT_EQ(store.getFloat("value", -1.0f), -1.0f);
  // One entry after two sets shows that a key holds a single value of a single type, not one slot
  // per type.
  EXPECT_EQ(store.size(), 1u);
  store.remove("value");
  EXPECT_FALSE(store.has("value"));
}

// The values are ones a text format easily loses: the lowest integer, a fraction with no exact
// binary form, a subnormal, infinity, NaN, and text that needs escaping.
TEST(PreferenceStore, SavesAndLoadsExactly) {
  TempDirectory folder;
  const DataFolder data(folder / "gapshot");  // created by the save
  PreferenceStore store = PreferenceStore::load(data);
  store.setInt("SlingCount", INT32_MIN);
  store.setFloat("totalLerpSpeed", 0.1f);
  store.setFloat("avgLerpSpeed", std::bit_cast<float>(0x00000001u));  // the smallest subnormal
  // JSON has no number for infinity or NaN, so the store must write these two in some other form
  // and recognise it on loading.
  store.setFloat("avgDelayAfterLaunch", INFINITY);
  store.setFloat("broken", NAN);
  store.setText("profile", "gamer \u00E9\u4E2D \"quoted\"\n");
  // The text after << is evaluated only when the check fails, so a passing run saves once.
  ASSERT_TRUE(store.save().ok()) << store.save().error();

  const PreferenceStore loaded = PreferenceStore::load(data);
  EXPECT_EQ(loaded.size(), 6u);
  EXPECT_EQ(loaded.getInt("SlingCount"), INT32_MIN);
  EXPECT_EQ(loaded.getFloat("totalLerpSpeed"), 0.1f);
  // Comparing bits catches a reader that flushes so small a number to zero.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(loaded.getFloat("avgLerpSpeed")), 1u);
  EXPECT_EQ(loaded.getFloat("avgDelayAfterLaunch"), INFINITY);
  // NaN is unequal to itself, so EXPECT_EQ could never pass here.
  EXPECT_TRUE(std::isnan(loaded.getFloat("broken")));
  EXPECT_EQ(loaded.getText("profile"), "gamer \u00E9\u4E2D \"quoted\"\n");
  // Readable on disk.
  EXPECT_NE(testing::readText(data.root() / PreferenceStore::kFileName).find("\"SlingCount\""),
            std::string::npos);
}

// Loading never reports an error; the caller gets an empty store whatever is on disk.
TEST(PreferenceStore, AMissingOrCorruptFileLoadsEmptyAndACorruptOneIsKeptAside) {
  TempDirectory folder;
  const auto file = folder / "preferences.json";
  EXPECT_EQ(PreferenceStore::load(file).size(), 0u);
  // One bad entry refuses the whole file. The cases go from broken JSON through a wrong top level,
  // a wrong or unknown format and missing entries to single bad values: 1.5 is not whole,
  // 4294967296 is 2 to the 32nd and would wrap to 0 in 32 bits, 1e300 is past the largest float,
  // and an entry may hold only one type.
  for (const char* content : {
           "not json at all",
           "[1, 2, 3]",
           R"({"format": 3})",
           R"({"format": "something-else/1", "entries": {}})",
           R"({"format": "gapshot-preferences/1"})",
           R"({"format": "gapshot-preferences/1", "entries": {"a": {"int": 1.5}}})",
           R"({"format": "gapshot-preferences/1", "entries": {"a": {"int": 4294967296}}})",
           R"({"format": "gapshot-preferences/1", "entries": {"a": {"float": 1e300}}})",
           R"({"format": "gapshot-preferences/1", "entries": {"a": {"int": 1, "text": "x"}}})",
           R"({"format": "gapshot-preferences/1", "entries": {"a": 1}})",
       }) {
    // Each case has a folder of its own, so the count of entries below covers just this case's two
    // files.
    TempDirectory one;
    const auto bad = one / "preferences.json";
    testing::writeText(bad, content);
    PreferenceStore store = PreferenceStore::load(bad);
    EXPECT_EQ(store.size(), 0u) << content;
    // The next save writes a fresh file; the bad one stays beside it, whole.
    store.setInt("SlingCount", 1);
    ASSERT_TRUE(store.save().ok());
    EXPECT_EQ(PreferenceStore::load(bad).getInt("SlingCount"), 1);
    const auto entries = one.entries();
    // Names come back sorted: the live file first, the copy kept aside second.
    ASSERT_EQ(entries.size(), 2u) << content;
    EXPECT_EQ(testing::readText(one / entries[1]), content);
  }
  testing::writeText(file, "");  // nothing to keep
  EXPECT_EQ(PreferenceStore::load(file).size(), 0u);
  // A directory cannot be created while a file holds the name.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);  // a folder where the file should be
  EXPECT_EQ(PreferenceStore::load(file).size(), 0u);
}

// Loading leaves a store clean, both from a missing file and from a saved one. Setting and
// removing each mark it changed, and a successful save clears the mark.
TEST(PreferenceStore, OnlyChangesSinceTheLastSaveAreUnsaved) {
  TempDirectory folder;
  PreferenceStore store = PreferenceStore::load(folder / "preferences.json");
  EXPECT_FALSE(store.hasUnsavedChanges());
  store.setFloat("avgLerpSpeed", 1);
  EXPECT_TRUE(store.hasUnsavedChanges());
  ASSERT_TRUE(store.save().ok());
  EXPECT_FALSE(store.hasUnsavedChanges());
  EXPECT_FALSE(PreferenceStore::load(folder / "preferences.json").hasUnsavedChanges());
  store.remove("avgLerpSpeed");
  EXPECT_TRUE(store.hasUnsavedChanges());
}

TEST(PreferenceStore, SavingWithoutAFileOrIntoABlockedFolderFails) {
  // A store made without a path has nowhere to write.
  EXPECT_FALSE(PreferenceStore().save().ok());
  TempDirectory folder;
  testing::writeText(folder / "file", "x");
  // The parent of this path is a regular file, so the folder for the save can be neither found nor
  // created.
  PreferenceStore blocked(folder / "file" / "preferences.json");
  blocked.setInt("a", 1);
  EXPECT_FALSE(blocked.save().ok());
}

}  // namespace
}  // namespace engine::storage
