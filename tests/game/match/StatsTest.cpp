// Match statistics: the all-time averages in the preference store and the release intervals.
#include "engine/core/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/EventObject.h"
#include "game/match/GamePreferences.h"
#include "game/match/SOR_StatsHolder.h"
#include "game/match/StatsCalculator.h"
#include "game/match/StoreUserData.h"
#include "tests/support/Headless.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::storage::PreferenceStore;
using Tamsel::Events::DataType;
using Tamsel::Events::EventData;
using Tamsel::Events::EventObject;
using testing_support::Headless;

// Checks how shot samples become stored averages and how the intervals between releases are
// averaged. Samples travel through the stats asset: playerShot writes the per-game fields and
// invokes the shot notice, StoreUserData adds them to its totals and sets the all-time averages,
// and the match-ended notice writes the preferences out. onDisk reads the file afresh on each
// call, so it shows what was saved and not what is held in memory. GamePreferences is shared by
// the whole process, so the fixture resets it before and after each test.
class Stats : public Headless {
 public:
  Stats() {
    GamePreferences::reset();
    stats = &rt().assets().create<SOR_StatsHolder>("playerStats");
    shot = &rt().assets().create<EventObject>("shot");
    matchEnded = &rt().assets().create<EventObject>("matchEnded");
  }
  ~Stats() override { GamePreferences::reset(); }

  // The preferences as a fresh run would read them from the file.
  PreferenceStore onDisk() const {
    return PreferenceStore::load(dataDir() / PreferenceStore::kFileName);
  }

  // Starts from what is already in the file, so other entries survive. There is no entry for a
  // delay total, only for its average; the component has to work the total out.
  void storeOnDisk(std::int32_t count, float totalLerp, float avgLerp, float avgDelay) {
    PreferenceStore p = onDisk();
    p.setInt("SlingCount", count);
    p.setFloat("totalLerpSpeed", totalLerp);
    p.setFloat("avgLerpSpeed", avgLerp);
    p.setFloat("avgDelayAfterLaunch", avgDelay);
    ASSERT_TRUE(p.save());
    GamePreferences::reset();  // as after a restart
  }

  // A StoreUserData listening to `shot`, enabled once its fields are set.
  StoreUserData& storeUserData() {
    engine::SceneObject& o = object("store");
    o.setActive(false);
    auto& c = o.addComponent<StoreUserData>();
    c.playerStats = stats;
    c.OnPlayerSlingReleased.list.push_back(linkTo(shot));
    c.DoSave.list.push_back(linkTo(matchEnded));
    o.setActive(true);
    return c;
  }

  static EventData linkTo(EventObject* speaker) {
    EventData d;
    d.speaker = speaker;
    d.eventName = "OnResponse";
    d.dataType = DataType::RuntimeData;
    return d;
  }

  // The notice itself carries no sample, so the fields have to be set before it is invoked.
  void playerShot(float lerpSpeed, float delay) {
    stats->pgAvgLerpSpeed = lerpSpeed;
    stats->pgAvgDelayAfterLaunch = delay;
    shot->Invoke(Objs{});
  }
  SOR_StatsHolder* stats = nullptr;
  EventObject* shot = nullptr;
  EventObject* matchEnded = nullptr;
};

TEST_F(Stats, EnablingTheAssetClearsThePerGameValuesAndKeepsTheAllTimeOnes) {
  // The values are all positive and all different, so one that was not cleared would show in the
  // sum below.
  stats->pgAvgTimeBetweenLaunches = 1;
  stats->pgAvgShotForceGenerated = 2;
  stats->pgAvglerpTime = 3;
  stats->pgAvgLerpSpeed = 4;
  stats->pgAvgDelayAfterLaunch = 5;
  stats->atAvgLerpSpeed = 6;
  stats->atAvgDelayAfterLaunch = 7;
  stats->onEnable();
  EXPECT_EQ(stats->pgAvgTimeBetweenLaunches + stats->pgAvgShotForceGenerated +
                stats->pgAvglerpTime + stats->pgAvgLerpSpeed + stats->pgAvgDelayAfterLaunch,
            0.f);
  EXPECT_EQ(stats->atAvgLerpSpeed, 6.f);
  EXPECT_EQ(stats->atAvgDelayAfterLaunch, 7.f);
}

TEST_F(Stats, AFirstRunReadsZeroAndEachShotStoresTheMeansOfItsSamples) {
  stats->atAvgLerpSpeed = 9;  // left over from an earlier match; the store says otherwise
  // Enabling the component loads the averages from the empty store, which replaces the 9.
  StoreUserData& c = storeUserData();
  EXPECT_EQ(stats->atAvgLerpSpeed, 0.f);
  EXPECT_EQ(stats->atAvgDelayAfterLaunch, 0.f);
  EXPECT_EQ(c.slingCount, 0);

  // Two samples of each kind: (3 + 5) / 2 = 4 and (0.5 + 1.5) / 2 = 1.
  playerShot(3, 0.5f);
  playerShot(5, 1.5f);
  EXPECT_FALSE(onDisk().has("SlingCount")) << "shots are kept in memory until the match ends";
  matchEnded->Invoke();
  PreferenceStore p = onDisk();
  // The default of -1 tells a missing entry from a stored count.
  EXPECT_EQ(p.getInt("SlingCount", -1), 2);
  EXPECT_FLOAT_EQ(p.getFloat("totalLerpSpeed"), 8);
  EXPECT_FLOAT_EQ(p.getFloat("avgLerpSpeed"), 4);
  EXPECT_FLOAT_EQ(p.getFloat("avgDelayAfterLaunch"), 1);
  EXPECT_FLOAT_EQ(stats->atAvgLerpSpeed, 4);
  EXPECT_FLOAT_EQ(stats->atAvgDelayAfterLaunch, 1);
  EXPECT_EQ(p.size(), 4u);  // no entry for the delay total

  // Disabled, it hears no shots.
  c.setEnabled(false);
  playerShot(100, 100);
  EXPECT_EQ(onDisk().getInt("SlingCount"), 2);
}

// The delay total comes back from the stored average, so the delay stays an average of all the
// shots counted: restarts do not drag it towards zero.
TEST_F(Stats, AfterARestartTheTotalsGoOnOverTheStoredCount) {
  storeOnDisk(100, 250, 2.5f, 0.6f);
  StoreUserData& c = storeUserData();
  EXPECT_EQ(c.slingCount, 100);
  EXPECT_FLOAT_EQ(c.totalLerpSpeed, 250);
  // 100 shots at an average of 0.6 give back a total of 60; the next shot of 0.7 makes it 60.7
  // over 101.
  EXPECT_FLOAT_EQ(c.totalDelay, 60);
  EXPECT_FLOAT_EQ(stats->atAvgLerpSpeed, 2.5f);
  EXPECT_FLOAT_EQ(stats->atAvgDelayAfterLaunch, 0.6f);

  playerShot(3, 0.7f);
  matchEnded->Invoke();
  PreferenceStore p = onDisk();
  EXPECT_EQ(p.getInt("SlingCount"), 101);
  EXPECT_FLOAT_EQ(p.getFloat("totalLerpSpeed"), 253);
  EXPECT_FLOAT_EQ(p.getFloat("avgLerpSpeed"), 253.f / 101);
  EXPECT_FLOAT_EQ(p.getFloat("avgDelayAfterLaunch"), 60.7f / 101);
  EXPECT_FLOAT_EQ(stats->atAvgDelayAfterLaunch, 60.7f / 101);

  // Many restarts with the same delay keep that delay.
  for (int run = 0; run < 12; ++run) {
    c.setEnabled(false);
    c.setEnabled(true);
    playerShot(3, 1.2f);
    playerShot(3, 1.2f);
  }
  // 24 more shots of 1.2 add 28.8, so the mean is 89.5 / 125 = 0.716. Each round rebuilds the
  // total from a rounded float average, hence the tolerance.
  EXPECT_NEAR(stats->atAvgDelayAfterLaunch, (60.7f + 24 * 1.2f) / 125, 1e-4f);
}

TEST_F(Stats, ResetStoresZerosButTheNextShotAveragesTheTotalsInMemory) {
  storeOnDisk(4, 8, 2, 1);
  StoreUserData& c = storeUserData();
  c.ResetAllValues();
  PreferenceStore p = onDisk();
  EXPECT_EQ(p.getInt("SlingCount", -1), 0);
  EXPECT_EQ(p.getFloat("totalLerpSpeed", -1), 0.f);
  EXPECT_EQ(p.getFloat("avgLerpSpeed", -1), 0.f);
  EXPECT_EQ(p.getFloat("avgDelayAfterLaunch", -1), 0.f);
  // The reset reaches the file at once but leaves the component's totals alone. The next shot
  // makes them 8 + 2 = 10 and 4 * 1 + 0.5 = 4.5 over five shots, and the save at the match's end
  // puts these over the zeros.
  EXPECT_EQ(c.slingCount, 4);
  EXPECT_FLOAT_EQ(stats->atAvgLerpSpeed, 2);

  playerShot(2, 0.5f);
  matchEnded->Invoke();
  p = onDisk();
  EXPECT_EQ(p.getInt("SlingCount"), 5);
  EXPECT_FLOAT_EQ(p.getFloat("avgLerpSpeed"), 10.f / 5);
  EXPECT_FLOAT_EQ(p.getFloat("avgDelayAfterLaunch"), 4.5f / 5);
}

TEST_F(Stats, StoredValuesThatCannotBeAveragesReadAsMissing) {
  {
    PreferenceStore p = onDisk();
    // Four entries, each unusable in its own way: negative, not a number, infinite, and a text
    // where a number belongs. A NaN let into a total would turn every later average into NaN too.
    p.setInt("SlingCount", -1);
    p.setFloat("totalLerpSpeed", NAN);
    p.setFloat("avgLerpSpeed", INFINITY);
    p.setText("avgDelayAfterLaunch", "soon");
    ASSERT_TRUE(p.save());
    GamePreferences::reset();
  }
  StoreUserData& c = storeUserData();
  EXPECT_EQ(c.slingCount, 0);
  EXPECT_EQ(c.totalLerpSpeed, 0.f);
  EXPECT_EQ(stats->atAvgLerpSpeed, 0.f);
  EXPECT_EQ(stats->atAvgDelayAfterLaunch, 0.f);
  playerShot(4, 1);  // a count of -1 would have divided by zero here
  matchEnded->Invoke();
  EXPECT_FLOAT_EQ(stats->atAvgLerpSpeed, 4);
  EXPECT_FLOAT_EQ(onDisk().getFloat("avgDelayAfterLaunch"), 1);
}

TEST_F(Stats, PauseQuitAndLeavingAMatchSaveTheShotsSoFar) {
  const std::pair<const char*, std::function<void(Stats&, StoreUserData&)>> cases[] = {
      {"pause", [](Stats& t, StoreUserData&) { t.rt().notifyPause(true); }},
      {"quit", [](Stats& t, StoreUserData&) { t.rt().notifyQuit(); }},
      {"match left", [](Stats&, StoreUserData& c) { c.sceneObject().setActive(false); }},
  };
  for (const auto& [name, leave] : cases) {
    SCOPED_TRACE(name);
    // Each case starts from an empty store and a fresh cache; otherwise the count would go on from
    // the case before and not be 1.
    fs::remove_all(dataDir());
    GamePreferences::reset();
    StoreUserData& c = storeUserData();
    step();  // started: it hears pause and quit
    playerShot(3, 0.5f);
    leave(*this, c);
    EXPECT_EQ(onDisk().getInt("SlingCount"), 1);
    // The rounds share one shot notice, so this round's component is switched off before the next
    // round fires it. In the last case it is inactive already.
    c.sceneObject().setActive(false);
  }
}

TEST_F(Stats, TheCalculatorAveragesTheRecentIntervalsBetweenReleases) {
  engine::SceneObject& o = object("calc");
  o.setActive(false);
  auto& calc = o.addComponent<StatsCalculator>();
  calc.statsHolder = stats;
  calc.OnSlingReleased.list.push_back(linkTo(shot));
  o.setActive(true);

  // Intervals 1, 2, 3, 4, then 6: the window of four drops the oldest.
  const float waits[] = {0.5f, 1, 2, 3, 4, 6};
  // The first release only sets a starting time, so its average is 0. At the sixth, all five
  // intervals would average 16 / 5 = 3.2; without the oldest it is 15 / 4 = 3.75.
  const float averages[] = {0, 1, 1.5f, 2, 2.5f, 15.f / 4};
  for (int i = 0; i < 6; ++i) {
    advance(waits[i]);
    shot->Invoke(Objs{});
    EXPECT_NEAR(stats->pgAvgTimeBetweenLaunches, averages[i], 0.02f) << "release " << i;
    EXPECT_LE(calc.SlingReleaseList.size(), StatsCalculator::kWindow);
  }
  EXPECT_NEAR(calc.currentSlingReleaseTime - calc.prevSlingReleaseTime, 6, 0.02f);
}

}  // namespace
