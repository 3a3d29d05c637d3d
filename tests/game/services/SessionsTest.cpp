/*
 * Drives session tracking and ad segmentation on a clock set by hand, and compares the session
 * list in memory with the one on disk. A launch drops the static `sessionsData`, loads it again
 * and puts both components on one new object, so an id or session that survives a launch came
 * through the save. Rests, ads and payments are fed in by calling the event handlers directly with
 * empty arguments. As the list is static it would outlive a fixture, which is why the destructor
 * resets it too.
 */
#include "game/core/EventObject.h"
#include "game/persistence/SaveUtility.h"
#include "game/services/SessionManager.h"
#include "game/services/UserSegmentation.h"
#include "tests/support/Headless.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::Headless;

class Sessions : public Headless {
 protected:
  Sessions() {
    rt().clock().set(std::chrono::system_clock::time_point(1'700'000'000s));
    launch();
  }
  ~Sessions() override { SessionManager::sessionsData.reset(); }
  // A new run: a session manager that loads at once, and the segmentation beside it.
  void launch(bool restartRuntime = false) {
    if (restartRuntime) {
      // The instant is carried over by hand, so the next session doesn't start before the previous
      // one ended.
      const auto now = rt().clock().now();
      restart();
      rt().clock().set(now);
    }
    // Dropped before the load, so that the list comes from the save and not from the last launch's
    // memory.
    SessionManager::sessionsData.reset();
    engine::SceneObject& o = object("Services");
    manager = &o.addComponent<SessionManager>();
    // In minutes: a rest of 294 s stays below it, one of 300 s reaches it.
    manager->sessionRestMinThreshold = 5;
    manager->OnNewSessionCreated = &rt().assets().create<Tamsel::Events::EventObject>("created");
    manager->LoadSessionData();
    // Added once the sessions are loaded, because its starting id comes from the session before
    // the current one.
    segments = &o.addComponent<UserSegmentation>();
    segments->resetThreshold = 10;
    step();
  }
  std::size_t sessionCount() const { return SessionManager::sessionsData->sessionData.size(); }
  // Reads the save into a fresh object, so it counts what was written and not what is in memory.
  // With nothing saved yet the list stays empty and the count is 0.
  static std::size_t savedSessions() {
    SessionsData saved;
    Tamsel::Utility::SaveUtility::LoadFromBinaryFormatter("All_Sessions_Data", saved);
    return saved.sessionData.size();
  }
  // The clock moves only between the two handlers, so the manager sees a rest of exactly `length`.
  void rest(std::chrono::milliseconds length) {
    manager->StartRest(Objs{});
    rt().clock().advance(length);
    manager->StopRest(Objs{});
  }
  void shown() { segments->RewardAdShown(Objs{}); }
  void rewarded() { segments->RewardAdRewarded(Objs{}); }
  SessionManager* manager = nullptr;
  UserSegmentation* segments = nullptr;
};

TEST_F(Sessions, ARestShorterThanTheThresholdKeepsTheSession) {
  int created = 0;
  struct Count {
    // The counter arrives as an untyped pointer; the cast has to match the address given to `add`.
    static void on(void* t, const Objs&) { ++*static_cast<int*>(t); }
  };
  manager->OnNewSessionCreated->OnResponse.add({&created, &Count::on, {}});
  rest(294s);  // 4.9 minutes
  EXPECT_EQ(sessionCount(), 1u);
  EXPECT_EQ(savedSessions(), 0u) << "nothing is saved before a new session";
  EXPECT_EQ(created, 0);

  // Exactly five minutes is already enough. The session that ended is written, while the new one
  // is so far only in memory: two in the list, one on disk.
  rest(300s);
  EXPECT_EQ(sessionCount(), 2u);
  EXPECT_EQ(savedSessions(), 1u);
  EXPECT_EQ(created, 1);
  const SessionData& ended = SessionManager::sessionsData->sessionData[0];
  // 294 + 300 = 594 s: the short rest and the long one both count towards the session they
  // interrupt.
  EXPECT_EQ(ended.sessionDuration, engine::TimeSpan::fromSeconds(594)) << "the rests are in it";
}

TEST_F(Sessions, TheFirstSessionHasNoRestAndTheDefaultSegment) {
  EXPECT_EQ(segments->userId, "DefaultUser");
  rt().clock().advance(90s);
  // Saving also brings the running session's end and duration up to the current time, without
  // starting another session.
  manager->SaveSessionData();
  ASSERT_EQ(sessionCount(), 1u);
  const SessionData& s = SessionManager::sessionsData->sessionData[0];
  EXPECT_EQ(s.restTime, engine::TimeSpan{});
  EXPECT_EQ(s.sessionDuration, engine::TimeSpan::fromSeconds(90));
  EXPECT_EQ(s.endTime - s.startTime, s.sessionDuration);
}

TEST_F(Sessions, ShownAndRewardedVideosChooseTheSegment) {
  std::vector<std::string> published;
  struct Record {
    // The id is argument 1 of the event. If it is absent or no string, "?" is recorded and the
    // comparison fails.
    static void on(void* t, const Objs& objs) {
      static_cast<std::vector<std::string>*>(t)->push_back(objs.get<std::string>(1).value_or("?"));
    }
  };
  segments->OnUserIdChanged = &rt().assets().create<Tamsel::Events::EventObject>("changed");
  segments->OnUserIdChanged->OnResponse.add({&published, &Record::on, {}});
  // Only a show computes the segment, from rewards so far over shows so far: 0/1 gives the minnow,
  // 1/2 and 2/3 the dolphin, 3/4 the whale. The dolphin appears twice because the event is raised
  // even when the id stays the same.
  shown();
  rewarded();
  shown();
  rewarded();
  shown();
  rewarded();
  shown();
  EXPECT_EQ(published, (std::vector<std::string>{"AdMinnowUser", "AdDolphinUser", "AdDolphinUser",
                                                 "AdWhaleUser"}));
  EXPECT_EQ(SessionManager::GetCurrentSessionData()->userSegementData.userId, "AdWhaleUser");
}

TEST_F(Sessions, MoreRewardsThanShowsGiveTheDefaultSegment) {
  // Three rewards to one show make 300 %, which fits none of the ad segments.
  rewarded();
  rewarded();
  rewarded();
  shown();
  EXPECT_EQ(segments->userId, "DefaultUser");
}

TEST_F(Sessions, TheCountersStartAgainAtTheResetThreshold) {
  segments->resetThreshold = 4;
  for (int i = 0; i < 4; ++i) {
    rewarded();
    shown();
  }
  EXPECT_EQ(segments->userId, "AdWhaleUser") << "the fourth show computes, then resets";
  EXPECT_EQ(segments->rewardAdShown, 0);
  // This shows that the reward count was cleared as well: 0/1 gives the minnow, whereas four
  // rewards kept from before would have made 4/1 and the default id.
  shown();
  EXPECT_EQ(segments->rewardAdShown, 1);
  EXPECT_EQ(segments->userId, "AdMinnowUser");
}

TEST_F(Sessions, APaidUserKeepsThatSegmentUntilTheNextShow) {
  segments->UserPaid(Objs{});
  EXPECT_EQ(segments->userId, "PaidUser");
  EXPECT_FALSE(segments->enabled());
  // The component is disabled by now, but a direct call still reaches its handlers. The reward is
  // only counted; the show after it computes the segment anew.
  rewarded();
  EXPECT_EQ(segments->userId, "PaidUser");
  shown();
  EXPECT_EQ(segments->userId, "AdWhaleUser") << "one reward, one show: 100 %";
}

TEST_F(Sessions, TheNextLaunchStartsFromTheStoredSegment) {
  // Three launches make three sessions. The first is stored without an id, so the second launch
  // falls back to the default. The second is stored as a whale, and the third launch picks that
  // up.
  manager->SaveSessionData();
  launch(true);
  EXPECT_EQ(segments->userId, "DefaultUser") << "a session without ads stores no id";
  rewarded();
  shown();
  manager->SaveSessionData();
  launch(true);
  EXPECT_EQ(segments->userId, "AdWhaleUser");
  EXPECT_EQ(sessionCount(), 3u);
  EXPECT_EQ(SessionManager::GetCurrentSessionData()->userSegementData.userId, "")
      << "the restored id is not written into the new session";
}

TEST_F(Sessions, SessionsSavedByDotNetLoadAndGrow) {
  // The fixture has already launched once, so the file is put under the name the save uses and a
  // second launch reads it. It brings three sessions, and the launch adds the fourth.
  fs::create_directories(dataDir());
  fs::copy_file(fs::path(GAPSHOT_TESTDATA_DIR) / "nrbf" / "SessionsData.dat",
                dataDir() / "All_Sessions_Data.dat", fs::copy_options::overwrite_existing);
  launch(true);
  ASSERT_EQ(sessionCount(), 4u);
  EXPECT_EQ(SessionManager::sessionsData->sessionData[0].userSegementData.userId,
            "rewarded_viewer");
  EXPECT_EQ(segments->userId, "DefaultUser") << "the previous session's id is empty";
  manager->SaveSessionData();
  EXPECT_EQ(savedSessions(), 4u);
  const SessionData& last = SessionManager::sessionsData->sessionData[3];
  // The rest before a session is the gap between its start and the end of the one before it.
  EXPECT_EQ(last.restTime, last.startTime - SessionManager::sessionsData->sessionData[2].endTime);
}

}  // namespace
