/*
 * Checks how the game's records travel to and from files in the data folder. SaveUtility writes a
 * value as a document in .NET's BinaryFormatter format, or as JSON text wrapped in a single string
 * of such a document, and loads it back by name and type. The tests read files made by .NET,
 * compare a written file with one of them, and then try files that are missing, damaged, of
 * another type, unreadable or impossible to write. A failed binary load sets the value to its
 * default, while a failed JSON load leaves it as it was.
 */
#include "engine/core/TypeBuilder.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/SaveGuard.h"
#include "game/audio_input/SoundManager.h"
#include "game/inventory/ItemSlot.h"
#include "game/persistence/SaveUtility.h"
#include "game/persistence/SaveUtilityComponent.h"
#include "game/services/SessionsData.h"
#include "tests/engine/storage/FileBytes.h"
#include "tests/support/Headless.h"
#include "tests/support/TempDirectory.h"

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Tamsel::Utility::SaveUtility;
using testing_support::Headless;

// The fields an upgrade saves as JSON.
class BuffRecord : public engine::DataAsset {
 public:
  std::int32_t level = 0;
  float bonusFactor = 0;
  float totalBonusFactor = 0;
};

class SaveFiles : public Headless {
 public:
  SaveFiles() {
    // The JSON text names the fields as they are registered here, and the text expected further
    // down lists them in this same order.
    engine::registry()
        .type<BuffRecord, engine::DataAsset>("Test.BuffRecord")
        .field<&BuffRecord::level>("level")
        .field<&BuffRecord::bonusFactor>("bonusFactor")
        .field<&BuffRecord::totalBonusFactor>("totalBonusFactor");
  }
  // The save guard outlives the test, so what it holds about this test's files is dropped before
  // the next one.
  ~SaveFiles() override { engine::storage::saveGuard().reset(); }
  // Puts a file written by .NET into the data folder.
  void copyGolden(const std::string& name, const std::string& as) {
    fs::create_directories(dataDir());
    fs::copy_file(fs::path(GAPSHOT_TESTDATA_DIR) / "nrbf" / name, dataDir() / as,
                  fs::copy_options::overwrite_existing);
  }
  void writeRaw(const std::string& name, const std::string& bytes) {
    fs::create_directories(dataDir());
    // Binary mode keeps the bytes exactly as given, and the temporary stream closes the file at
    // the end of the statement, before a load can look at it.
    std::ofstream(dataDir() / name, std::ios::binary) << bytes;
  }
};

TEST_F(SaveFiles, FilesWrittenByDotNetLoadIntoTheGamesRecords) {
  copyGolden("SoundData.dat", "soundInfo.dat");
  Tamsel::SoundData sound;
  sound.soundActive = true;
  ASSERT_TRUE(SaveUtility::LoadFromBinaryFormatter("soundInfo", sound));
  EXPECT_FALSE(sound.soundActive);

  for (const char* file : {"SessionsData.dat", "SessionsDataSharedString.dat"}) {
    SCOPED_TRACE(file);
    copyGolden(file, "sessions.dat");
    SessionsData sessions;
    ASSERT_TRUE(SaveUtility::LoadFromBinaryFormatter("sessions", sessions));
    ASSERT_EQ(sessions.sessionData.size(), 3u);
    const SessionData& first = sessions.sessionData[0];
    if (std::string(file) == "SessionsData.dat") {
      EXPECT_EQ(first.userSegementData.userId, "rewarded_viewer");
      EXPECT_EQ(first.sessionDuration.ticks, 7502500000);
      EXPECT_EQ(first.startTime.ticks, 638451396000000000);
      // The format packs the kind into the top two bits of the same 64-bit value as the ticks, so
      // a reader that did not split them would get the ticks wrong as well.
      EXPECT_EQ(first.startTime.kind, engine::DateTime::Kind::Local);
      EXPECT_EQ(sessions.sessionData[1].userSegementData.userId, "")
          << "a null text reads as empty";
    } else {
      // The format can write a text once and refer back to it later, so every session is checked
      // and not just the first.
      for (const SessionData& s : sessions.sessionData)
        EXPECT_EQ(s.userSegementData.userId, "segment_A");
    }
  }

  copyGolden("Inventory.dat", "inventory.dat");
  std::vector<ItemSlot> slots;
  ASSERT_TRUE(SaveUtility::LoadFromBinaryFormatter("inventory", slots));
  ASSERT_EQ(slots.size(), 5u);
  EXPECT_EQ(slots[2].amount, 3);
  EXPECT_EQ(slots[2].state, ItemSlot::State::Unlocked);
  EXPECT_TRUE(slots[4].isSelected);

  copyGolden("int.dat", "i.dat");
  copyGolden("float.dat", "f.dat");
  copyGolden("bool.dat", "b.dat");
  copyGolden("string.dat", "s.dat");
  copyGolden("datetime.dat", "d.dat");
  std::int32_t i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  engine::DateTime d;
  EXPECT_TRUE(SaveUtility::LoadFromBinaryFormatter("i", i) && i == 42);
  EXPECT_TRUE(SaveUtility::LoadFromBinaryFormatter("f", f) && f == 1.5f);
  EXPECT_TRUE(SaveUtility::LoadFromBinaryFormatter("b", b) && b);
  EXPECT_TRUE(SaveUtility::LoadFromBinaryFormatter("s", s) && s == "hello");
  ASSERT_TRUE(SaveUtility::LoadFromBinaryFormatter("d", d));
  // A tick is 100 ns, so the last seven digits are a fraction of a second; they would be lost if
  // the date passed through whole seconds.
  EXPECT_EQ(d.ticks, 638452458151234567);
  EXPECT_EQ(d.kind, engine::DateTime::Kind::Local);

  copyGolden("json.dat", "buff.json");
  BuffRecord buff;
  buff.totalBonusFactor = 9;
  ASSERT_TRUE(SaveUtility::LoadFromJson("buff", buff));
  EXPECT_EQ(buff.level, 3);
  EXPECT_FLOAT_EQ(buff.bonusFactor, 0.05f);
  EXPECT_FLOAT_EQ(buff.totalBonusFactor, 0.15f);
}

TEST_F(SaveFiles, WhatWeWriteIsWhatDotNetWritesBarTheNamesOfOurLibrary) {
  // Our record of the golden values, encoded, has the golden file's structure.
  copyGolden("SessionsData.dat", "golden.dat");
  SessionsData sessions;
  ASSERT_TRUE(SaveUtility::LoadFromBinaryFormatter("golden", sessions));
  sessions.sessionData[1].userSegementData.userId = "x";  // ours has no null texts
  ASSERT_TRUE(SaveUtility::SaveAsBinaryFormatter(sessions, "ours"));
  SessionsData back;
  ASSERT_TRUE(SaveUtility::LoadFromBinaryFormatter("ours", back));
  ASSERT_EQ(back.sessionData.size(), 3u);
  // Nearly 12 hours 55 minutes in ticks, too large for 32 bits, so the round trip has to keep the
  // full width.
  EXPECT_EQ(back.sessionData[2].restTime.ticks, 464996250000);
  EXPECT_EQ(back.sessionData[1].userSegementData.userId, "x");

  copyGolden("Inventory.dat", "golden-inventory.dat");
  std::vector<ItemSlot> slots;
  ASSERT_TRUE(SaveUtility::LoadFromBinaryFormatter("golden-inventory", slots));
  ASSERT_TRUE(SaveUtility::SaveAsBinaryFormatter(slots, "inventory"));
  // The same records, ids and layout as .NET's file; only our library's name differs.
  auto ours = SaveUtility::readDocument("inventory.dat");
  auto theirs = SaveUtility::readDocument("golden-inventory.dat");
  ASSERT_TRUE(ours && theirs);
  // Comparing the JSON form of both documents covers records, ids and their order at once, where
  // comparing loaded slots would only show the values.
  std::string a = nrbf::toJson(ours.value()).value();
  const std::string t = nrbf::toJson(theirs.value()).value();
  const std::string lib = NrbfRecords::library();
  const std::string peer = "nrbf-peer, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  // Each pass removes one occurrence of our library's name, so the loop ends as long as the peer
  // name does not contain it.
  for (std::size_t at; (at = a.find(lib)) != std::string::npos;)
    a.replace(at, lib.size(), peer);
  EXPECT_EQ(a, t);
}

TEST_F(SaveFiles, MissingBadAndMistypedFilesFallBack) {
  // Starts at 5 so that the reset to 0 on failure shows; a value left untouched would still be 5.
  std::int32_t i = 5;
  EXPECT_FALSE(SaveUtility::LoadFromBinaryFormatter("never", i));
  EXPECT_EQ(i, 0);
  ASSERT_TRUE(SaveUtility::SaveAsBinaryFormatter(std::int32_t{42}, "answer"));
  EXPECT_TRUE(SaveUtility::LoadFromBinaryFormatter("answer", i));
  EXPECT_EQ(i, 42);

  ASSERT_TRUE(SaveUtility::SaveAsBinaryFormatter(std::string("text"), "words"));
  EXPECT_FALSE(SaveUtility::LoadFromBinaryFormatter("words", i))
      << "an int from a file holding a text";
  EXPECT_EQ(i, 0);

  writeRaw("empty.dat", "");
  Tamsel::SoundData sound{true};
  EXPECT_FALSE(SaveUtility::LoadFromBinaryFormatter("empty", sound));
  EXPECT_FALSE(sound.soundActive);

  const float f = 1.5f;
  ASSERT_TRUE(SaveUtility::SaveAsBinaryFormatter(f, "f"));
  float g = 0;
  EXPECT_TRUE(SaveUtility::LoadFromBinaryFormatter("f", g));
  EXPECT_EQ(g, 1.5f);

  const engine::DateTime when{638452458151234567, engine::DateTime::Kind::Utc};
  ASSERT_TRUE(SaveUtility::SaveAsBinaryFormatter(when, "when"));
  engine::DateTime read;
  EXPECT_TRUE(SaveUtility::LoadFromBinaryFormatter("when", read));
  EXPECT_EQ(read, when);
}

TEST_F(SaveFiles, JsonFilesHoldTheirTextInsideAStringRecord) {
  BuffRecord buff;
  buff.level = 2;
  buff.bonusFactor = 1.1f;
  ASSERT_TRUE(SaveUtility::SaveAsJson(buff, "buff"));
  auto bytes = engine::storage::readFile(dataDir() / "buff.json");
  ASSERT_TRUE(bytes);
  std::string raw(bytes.value().begin(), bytes.value().end());
  EXPECT_NE(raw.front(), '{') << "not the JSON text itself";
  auto text = nrbf::readSingleValue<std::string>(SaveUtility::readDocument("buff.json").value());
  ASSERT_TRUE(text);
  // Zero is written as 0.0, and 1.1 without the extra digits that a float widened to double would
  // show.
  EXPECT_EQ(text.value(), R"({"level":2,"bonusFactor":1.1,"totalBonusFactor":0.0})");

  // A record lacking a field leaves it untouched.
  ASSERT_TRUE(SaveUtility::SaveAsBinaryFormatter(std::string(R"({"level":7,"bonusFactor":0.5})"),
                                                 "partial", ".json"));
  BuffRecord target;
  target.totalBonusFactor = 3;
  ASSERT_TRUE(SaveUtility::LoadFromJson("partial", target));
  EXPECT_EQ(target.level, 7);
  EXPECT_EQ(target.bonusFactor, 0.5f);
  EXPECT_EQ(target.totalBonusFactor, 3.f);
  EXPECT_FALSE(SaveUtility::LoadFromJson("nothing", target));
}

// The player's only copy of their progress survives a file the game cannot use.
TEST_F(SaveFiles, AnUnreadableSaveIsMovedAsideBeforeTheNextSaveReplacesIt) {
  ASSERT_TRUE(SaveUtility::SaveAsBinaryFormatter(std::int32_t{80}, "trophies"));
  const std::string good = engine::storage::testing::readText(dataDir() / "trophies.dat");
  // Three ways to be unusable: a document cut short by three bytes, a whole document holding
  // another type, and a whole document whose text is broken JSON. The ending decides below which
  // load and save are used.
  const struct {
    const char* name;
    std::string bytes;
    const char* ext;
  } cases[] = {
      {"damaged", good.substr(0, good.size() - 3), ".dat"},
      {"another record",
       [] {
         nrbf::Document doc;
         EXPECT_TRUE(NrbfRecords::instance().encode(Tamsel::SoundData{true}, doc));
         auto bytes = nrbf::encode(doc).value();
         return std::string(bytes.begin(), bytes.end());
       }(),
       ".dat"},
      {"json that is not json",
       [] {
         auto bytes = nrbf::encode(nrbf::singleStringDocument("{\"level\": ")).value();
         return std::string(bytes.begin(), bytes.end());
       }(),
       ".json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Also removes the file set aside in the case before, so exactly one is expected each time.
    fs::remove_all(dataDir());
    writeRaw(std::string("trophies") + c.ext, c.bytes);
    if (std::string(c.ext) == ".dat") {
      std::int32_t count = 7;
      EXPECT_FALSE(SaveUtility::LoadFromBinaryFormatter("trophies", count));
      EXPECT_EQ(count, 0);
      // The bad file must not block saving: the new value goes in under the same name while the
      // old bytes are kept under another.
      EXPECT_TRUE(SaveUtility::SaveAsBinaryFormatter(std::int32_t{40}, "trophies"));
    } else {
      BuffRecord buff;
      buff.level = 3;
      EXPECT_FALSE(SaveUtility::LoadFromJson("trophies", buff));
      EXPECT_EQ(buff.level, 3);
      EXPECT_TRUE(SaveUtility::SaveAsJson(buff, "trophies"));
    }
    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(dataDir()))
      if (e.path().filename().string().find(".bad-") != std::string::npos) aside.push_back(e);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(engine::storage::testing::readText(aside[0]), c.bytes);
  }
}

// Run as another user: root reads every file whatever its mode.
TEST_F(SaveFiles, ASaveThatCannotBeReadForLackOfPermissionIsNeverWrittenOver) {
  ASSERT_TRUE(SaveUtility::SaveAsBinaryFormatter(std::int32_t{80}, "trophies"));
  const std::string before = engine::storage::testing::readText(dataDir() / "trophies.dat");
  fs::permissions(dataDir(), fs::perms::all);  // anyone may rename or create files in the folder
  fs::permissions(dataDir() / "trophies.dat", fs::perms::none);
  // Giving up root cannot be undone within a process, so a child does it and reports through its
  // exit status.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, because setgid would no longer be allowed once root is gone. Status 2
    // means the change of user failed, 1 that the load or the save did not behave as expected.
    // _exit ends the child without running the fixture's cleanup, which belongs to the parent.
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    std::int32_t count = 7;
    const bool loaded = SaveUtility::LoadFromBinaryFormatter("trophies", count);
    // The folder permits a rename over the file, so the file's own mode does not protect it here;
    // the save itself has to refuse.
    const bool saved = SaveUtility::SaveAsBinaryFormatter(std::int32_t{40}, "trophies");
    ::_exit(!loaded && count == 0 && !saved ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "load false with the default, save refused";
  fs::permissions(dataDir() / "trophies.dat", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(engine::storage::testing::readText(dataDir() / "trophies.dat"), before);
  // A single entry means that neither a temporary file nor a moved copy stayed behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dataDir()), fs::directory_iterator()), 1);
}

TEST_F(SaveFiles, AnUnwritableFolderMakesSavesReportFalse) {
  fs::create_directories(dataDir());
  writeRaw("blocker", "a file where the folder should be");
  // A folder cannot be made below a plain file, not even by root, so the save fails whichever user
  // runs the tests.
  engine::storage::setDataFolder(engine::storage::DataFolder(dataDir() / "blocker" / "inside"));
  EXPECT_FALSE(SaveUtility::SaveAsBinaryFormatter(std::int32_t{1}, "x"));
}

TEST_F(SaveFiles, TheSoundSwitchIsSavedAndLoaded) {
  auto& first = rt().assets().create<Tamsel::SoundManager>("sound");
  first.Init();
  EXPECT_TRUE(first.SoundActive()) << "first start: sound on";
  EXPECT_TRUE(fs::exists(dataDir() / "soundInfo.dat"));
  first.SetSoundActive(Objs{false});
  // A new asset shares no state with the first, so its switch must come from the file.
  auto& second = rt().assets().create<Tamsel::SoundManager>("sound again");
  second.Init();
  EXPECT_FALSE(second.SoundActive());
  second.SetSoundActiveWithoutSave(Objs{true});
  auto& third = rt().assets().create<Tamsel::SoundManager>("third");
  third.Init();
  EXPECT_FALSE(third.SoundActive()) << "the run-only change was not saved";
}

TEST_F(SaveFiles, TheComponentKeepsItsRecordsUnderTheWorkingDirectory) {
  fs::create_directories(dataDir());
  const fs::path before = fs::current_path();
  // The component's path is relative, so the test moves into its data folder. The working
  // directory belongs to the whole process and is put back at the end.
  fs::current_path(dataDir());
  auto& saver = add<Kestrune::Utility::SaveUtility>("saver");
  EXPECT_FALSE(saver.Load<Tamsel::SoundData>("sound"));
  ASSERT_TRUE(saver.Save(Tamsel::SoundData{true}, "sound"));
  EXPECT_TRUE(fs::exists(dataDir() / "Assets/Saves/sound.binary"));
  auto loaded = saver.Load<Tamsel::SoundData>("sound");
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->soundActive);
  EXPECT_FALSE(saver.Load<std::int32_t>("sound")) << "a record is not an int";
  // A name that climbs out of the saves folder is refused.
  EXPECT_FALSE(saver.Save(std::int32_t{1}, "../escape"));
  fs::current_path(before);
}

}  // namespace
