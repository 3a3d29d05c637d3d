// Replays: a recorded run plays again to the same summary and end hash, a run that plays
// differently says where it parted, and damaged files are refused with the line at fault.
#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/Sim.h"
#include "tests/support/TempDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A folder of its own for each test, removed afterwards.
class ReplayTest : public ::testing::Test {
 protected:
  // Playback is handed the content folder alone, and the other settings of ReplayRun keep their
  // defaults.
  ReplayRun run() const {
    ReplayRun r;
    r.contentDir = GAPSHOT_CONTENT_DIR;
    return r;
  }

  // One simulated match of `seed`, recorded; its summary without the wall time.
  json recordedMatch(std::uint64_t seed) {
    Options options;
    options.contentDir = GAPSHOT_CONTENT_DIR;
    options.seed = seed;
    SimSettings sim;
    sim.progress = false;
    // The recording lands in the test's own folder, where the test later finds it with
    // simReplayFile and the same seed.
    sim.recordDir = dir_.dir();
    std::string error;
    json summary = simulate(options, sim, error);
    // An EXPECT and not an ASSERT, because gtest's ASSERT macros return without a value and so
    // cannot stand in a function that returns json.
    EXPECT_EQ(error, "");
    // Real time differs from run to run, so with this key left in, no two summaries could be
    // compared for equality.
    summary.erase("wallSeconds");
    return summary;
  }

  testing_support::TempDirectory dir_;
};

// One recording is played three times: as written, with other names for its build and content, and
// with another seed. The first two must end without drift, the third must report one.
TEST_F(ReplayTest, ARecordedMatchReplaysToTheSameSummaryAndHashAndADifferentGameSaysWhere) {
  const json played = recordedMatch(5);
  auto replay = readReplay(simReplayFile(dir_.path(), 5));
  ASSERT_TRUE(replay) << replay.error();
  ASSERT_TRUE(replay->endHash);
  // `played` has already lost its wall time, so this also requires that the recorded summary holds
  // none.
  EXPECT_EQ(replay->endSummary, played);
  EXPECT_EQ(replay->build, buildIdentity());

  auto again = playReplay(*replay, run());
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(again->drift, "");
  EXPECT_TRUE(again->notes.empty());
  EXPECT_EQ(again->hash, *replay->endHash);
  // Playback's summary gets the same treatment before the comparison; erasing a key that is absent
  // does nothing.
  json summary = again->summary;
  summary.erase("wallSeconds");
  EXPECT_EQ(summary, played);

  // Another build and content are named, and do not matter while the game plays the same.
  ReplayFile renamed = *replay;
  renamed.build = "another build";
  renamed.content = "0000000000000000";
  auto noted = playReplay(renamed, run());
  ASSERT_TRUE(noted) << noted.error();
  EXPECT_EQ(noted->drift, "");
  // One note for each of the two changed fields, the build's first. The count is asserted because
  // the next line indexes the list.
  ASSERT_EQ(noted->notes.size(), 2u);
  EXPECT_NE(noted->notes[0].find("another build"), std::string::npos);

  // Another seed: the opponent shoots differently and the board parts from the recording.
  ReplayFile reseeded = *replay;
  // Only the seed changes; the recorded frames and their input stay, so the old input is played
  // into another match. playReplay still returns a result, since parting from the recording is
  // told in `drift` and not as an error.
  reseeded.seed = 6;
  auto parted = playReplay(reseeded, run());
  ASSERT_TRUE(parted) << parted.error();
  EXPECT_NE(parted->drift.find("differs from the recording at frame"), std::string::npos)
      << parted->drift;
}

// A short match recorded by the scripted player; the hash changes only with a deliberate change
// of the simulation (record it again with `gapshot sim --seed 11 --record DIR`).
TEST_F(ReplayTest, TheKeptMatchPlaysToItsPinnedHash) {
  auto replay = readReplay(fs::path(GAPSHOT_TESTDATA_DIR) / "replays" / "sim-11.replay");
  ASSERT_TRUE(replay) << replay.error();
  auto again = playReplay(*replay, run());
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(again->drift, "");
  EXPECT_EQ(again->hash, "c4b0f1ac3d3df15e");
  // The hash is held against the literal above and against the one in the file, so after recording
  // again both have to be updated together. A file without an end hash fails here as an empty
  // string.
  EXPECT_EQ(again->hash, replay->endHash.value_or(""));
}

// Fills a replay with values that are easily lost in text, writes it, reads it back and compares
// field by field. The comparisons are exact, floats included, because a frame time that came back
// slightly different could change the replayed simulation.
TEST_F(ReplayTest, TheFileKeepsEveryFrameInputFileAndCheckAsWritten) {
  ReplayFile r;
  r.build = "b";
  r.content = "c";
  // The largest 64-bit unsigned value, 2^64 - 1. A double carries 53 bits and would round it, as
  // it would the clock below, so both must travel as integers.
  r.seed = 18446744073709551615ull;
  r.skill = 0.25f;
  r.ads = "flaky";
  r.fullScreenAds = true;
  r.clock = 1798675200123456789;
  r.screen = {.width = 540, .height = 960, .dpi = 96, .memoryMB = 2048};
  // Lengths 0 to 4 cover every padding of the byte encoding; bytes of every value survive.
  std::string all;
  for (int b = 0; b < 256; ++b)
    all += static_cast<char>(b);
  // The explicit length 3 is needed because the string begins with a zero byte, where a plain C
  // string would end.
  r.files = {{"a", ""},     {"b", "x"}, {"c", "xy"}, {"d", std::string("\0\xff\x80", 3)},
             {"e", "wxyz"}, {"f", all}};
  using E = engine::InputEvent;
  ReplayFrame quiet, busy, slower;
  quiet.realDelta = 1.f / 60;
  busy.realDelta = 0.0171234f;
  // A press, a key, typed text with two-byte UTF-8 characters, and the release: the order within
  // the frame must survive too.
  busy.events = {E::pointerTo({12.5f, 900.25f}, true), E::keyTo(engine::Key::F2, true),
                 E::typed("\xc3\xa9t\xc3\xa9"), E::pointerTo({12.5f, 900.25f}, false)};
  busy.screen = engine::Screen{.width = 960, .height = 540, .dpi = 96, .memoryMB = 2048};
  busy.check = "0123456789abcdef";
  slower.realDelta = 1.f / 30;
  // Equal frames stand in runs of three, one, two and one around the busy frame at index 3. The
  // format lets one line stand for several frames, so a run counted wrongly shows in the total of
  // eight or in the frame times.
  r.frames = {quiet, quiet, quiet, busy, quiet, slower, slower, quiet};
  r.endHash = "fedcba9876543210";
  r.endSummary = {{"matches", 1}};
  const fs::path file = dir_.path() / "r.replay";
  ASSERT_TRUE(writeReplay(r, file));

  auto back = readReplay(file);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->seed, r.seed);
  EXPECT_EQ(back->skill, r.skill);
  EXPECT_EQ(back->ads, r.ads);
  EXPECT_TRUE(back->fullScreenAds);
  EXPECT_EQ(back->clock, r.clock);
  EXPECT_EQ(back->screen.width, 540);
  EXPECT_EQ(back->files, r.files);
  // Asserted, because the loop indexes both lists by the same number; the event counts below are
  // asserted for the same reason.
  ASSERT_EQ(back->frames.size(), r.frames.size());
  for (std::size_t i = 0; i < r.frames.size(); ++i) {
    const ReplayFrame& a = r.frames[i];
    const ReplayFrame& b = back->frames[i];
    EXPECT_EQ(b.realDelta, a.realDelta) << i;
    EXPECT_EQ(b.check, a.check) << i;
    EXPECT_EQ(b.screen.has_value(), a.screen.has_value()) << i;
    ASSERT_EQ(b.events.size(), a.events.size()) << i;
    for (std::size_t k = 0; k < a.events.size(); ++k) {
      EXPECT_EQ(b.events[k].kind, a.events[k].kind);
      EXPECT_EQ(b.events[k].position.x, a.events[k].position.x);
      EXPECT_EQ(b.events[k].position.y, a.events[k].position.y);
      EXPECT_EQ(b.events[k].down, a.events[k].down);
      EXPECT_EQ(b.events[k].key, a.events[k].key);
      EXPECT_EQ(b.events[k].text, a.events[k].text);
    }
  }
  EXPECT_EQ(back->frames[3].screen->width, 960);
  EXPECT_EQ(back->endHash, r.endHash);
  EXPECT_EQ(back->endSummary, r.endSummary);
}

TEST_F(ReplayTest, DamagedFilesAreRefusedWithTheLineAtFault) {
  const std::string header =
      R"({"format":"gapshot-replay","version":1,"build":"b","content":"c","seed":1,"skill":0.5,)"
      R"("ads":"online","fullScreenAds":false,"clock":0,"fixedDeltaTime":0.016666668,)"
      R"("screen":[720,1280,320,4096]})";
  const std::string frame = R"({"frame":1,"dt":0.016666668})";
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  // Each message is a part of the expected error, which may say more. The version 2 text also
  // lacks 'build', yet its error must speak of the version, so the version is judged before the
  // other fields. In "end miscounts" one frame is followed by an end that claims two.
  const Case cases[] = {
      {"empty", "", "line 0: the file is empty"},
      {"not json", "{\"format\":", "line 1: not JSON"},
      {"another format", R"({"format":"x"})", "line 1: not a gapshot replay"},
      {"newer version", R"({"format":"gapshot-replay","version":2})",
       "format version 2; this program reads version 1"},
      {"missing field", R"({"format":"gapshot-replay","version":1})", "'build' is missing"},
      {"frames skipped", header + "\n" + R"({"frame":2,"dt":0.1})",
       "line 2: frame 2 where frame 1 comes"},
      {"negative frame time", header + "\n" + R"({"frame":1,"dt":-1})", "a frame of -1 s"},
      {"huge run", header + "\n" + R"({"frame":1,"dt":0.1,"frames":1000000000000})",
       "1000000000000 frames"},
      {"no such key", header + "\n" + R"({"frame":1,"dt":0.1,"input":[{"key":999,"down":true}]})",
       "no key 999"},
      {"pointer without state",
       header + "\n" + R"({"frame":1,"dt":0.1,"input":[{"pointer":[1,2]}]})", "'down' is missing"},
      {"name leaving the folder", header + "\n" + R"({"file":"../Progress.dat","bytes":""})",
       "'../Progress.dat' is not a plain file name"},
      {"bytes not base64", header + "\n" + R"({"file":"a","bytes":"@@@@"})",
       "'bytes' is not base64"},
      {"file after frames", header + "\n" + frame + "\n" + R"({"file":"a","bytes":""})",
       "line 3: a start file after the frames began"},
      {"end miscounts",
       header + "\n" + frame + "\n" + R"({"end":{"frames":2,"hash":"h","summary":{}}})",
       "the end counts another number of frames"},
      {"frames after the end",
       header + "\n" + R"({"end":{"frames":0,"hash":"h","summary":{}}})" + "\n" + frame,
       "line 3: frames after the end"},
      {"tiny screen", header + "\n" + R"({"frame":1,"dt":0.1,"screen":[0,5,1,1]})",
       "a screen of 0x5 pixels"},
  };
  for (const Case& c : cases) {
    const fs::path file = dir_.path() / "bad.replay";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before readReplay opens it. Truncating clears the text of the case before.
    std::ofstream(file, std::ios::trunc) << c.text;
    auto read = readReplay(file);
    // The error may be read only when there is no value, so a file that was accepted must stop the
    // test here.
    ASSERT_FALSE(read) << c.name;
    EXPECT_NE(read.error().find(c.message), std::string::npos) << c.name << ": " << read.error();
    EXPECT_NE(read.error().find(file.string()), std::string::npos) << c.name;
  }
  EXPECT_FALSE(readReplay(dir_.path() / "missing.replay"));
}

// Each file is filled with its own name, so a kept file shows up as a pair of equal strings, and a
// mix-up of names and contents would be seen.
TEST_F(ReplayTest, TheStartFilesAreTheSavesNotTheServicesStoreCrashesOrLeftovers) {
  for (const char* name : {"Progress.dat", "prefs.json", "services.db", "services.db-wal",
                           ".Progress.dat.tmp-1234", "Progress.dat.bad-20261226T0400"})
    std::ofstream(dir_.path() / name) << name;
  fs::create_directories(dir_.path() / "crashes");
  std::ofstream(dir_.path() / "crashes" / "crash.txt") << "x";
  auto files = startFiles(dir_.path());
  ASSERT_TRUE(files) << files.error();
  // The vectors are compared in order, and a folder is listed in no promised order. The expected
  // one is by byte value, where the capital P comes before the small p.
  const std::vector<std::pair<std::string, std::string>> kept = {{"Progress.dat", "Progress.dat"},
                                                                 {"prefs.json", "prefs.json"}};
  EXPECT_EQ(*files, kept);
}

}  // namespace
