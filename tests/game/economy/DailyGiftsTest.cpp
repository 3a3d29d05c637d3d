/*
 * Drives the week of daily gifts through a manager and seven gift components that talk only
 * through event assets. Each test sets the clock, opens the popup, clicks gifts or the manager's
 * buttons, and then reads the gifts, the logged events and the saved record. A restart followed by
 * another opening stands for a later visit, and the record in the data folder is what links the
 * two. Expected unlocks follow from the number of calendar days between the stored date and the
 * clock.
 */
#include "game/economy/DailyGift.h"
#include "game/economy/DailyGiftsManager.h"
#include "game/persistence/SaveUtility.h"
#include "tests/engine/storage/GoldenFiles.h"
#include "tests/game/economy/EconomyRig.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <vector>

namespace {

using Tamsel::Events::EventObject;
using Tamsel::Utility::SaveUtility;

// Noon of a local calendar day.
std::chrono::system_clock::time_point localNoon(int year, int month, int day) {
  // tm counts years from 1900 and months from 0, so January 2027 is stored as 127 and 0. The -1
  // leaves it to mktime to find out whether daylight saving applies.
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

class DailyGifts : public testing_support::EconomyRig {
 public:
  // The gift popup as the menu wires it, opened on `when`.
  void open(std::chrono::system_clock::time_point when) {
    // The clock is set before anything is built, because the manager compares its stored date with
    // today when it is activated below.
    rt().clock().set(when);
    heard.clear();
    // After a restart the old pointers belong to components of the earlier run, so the list is
    // emptied before it is filled again.
    gifts.clear();
    auto& unlock = channel("unlock");
    auto& collectAll = channel("collectAll");
    auto& collected = channel("collected");
    auto& reset = channel("reset");
    auto& xTimes = channel("xTimes");
    auto& giftCollected = channel("giftCollected");
    // Day n pays 10 times n, so a total tells which days paid: 30 can be days 1 and 2, and the
    // whole week comes to 280.
    for (int day = 1; day <= 7; ++day) {
      auto& o = object("Day" + std::to_string(day));
      o.setActive(false);
      auto& g = o.addComponent<DailyGift>();
      g.dayId = day;
      g.rewardID = {"Cash", 10.f * float(day)};
      g.OnGiftCollected = &giftCollected;
      link(g.DoUnlockGift, unlock);
      // One record takes two speakers, so a gift can be collected through either of the two events
      // given to the manager.
      link(g.DoCollectGift, collectAll);
      link(g.DoCollectGift, xTimes);
      link(g.DoShowCollected, collected);
      link(g.DoReset, reset);
      o.setActive(true);
      gifts.push_back(&g);
    }
    // The manager comes after the gifts, so they are already listening when its activation
    // announces the unlocked days.
    auto& o = object("Gifts");
    o.setActive(false);
    auto& m = o.addComponent<DailyGiftsManager>();
    m.OnUnlockGift = &unlock;
    m.OnCollectGift = &collectAll;
    m.OnGiftCollected = &collected;
    m.OnResetGifts = &reset;
    m.OnCollectGiftXTimes = &xTimes;
    // A collected gift only raises its event; noting the day, saving the record and checking for
    // the end of the week are separate manager steps linked to it.
    link(m.DoSaveCollectedGift, giftCollected);
    link(m.DoSaveRewardFile, giftCollected);
    // The record is saved before the reset check empties it, so the reset is saved again.
    link(m.DoSaveRewardFile, reset);
    link(m.DoCheckReset, giftCollected);
    o.setActive(true);
    manager = &m;
  }
  // Nothing but the files in the data folder carries over: every component and link is built anew.
  void reopen(std::chrono::system_clock::time_point when) {
    restart();
    open(when);
  }

  // Lists the days that wait to be collected, so a collected day is left out even if it still
  // counts as unlocked.
  std::vector<int> unlocked() const {
    std::vector<int> out;
    for (const DailyGift* g : gifts)
      if (g->isUnlock && !g->isCollected) out.push_back(g->dayId);
    return out;
  }
  std::vector<int> collectedDays() const {
    std::vector<int> out;
    for (const DailyGift* g : gifts)
      if (g->isCollected) out.push_back(g->dayId);
    return out;
  }
  // What the wallet would have been paid.
  float paid() const {
    // Adds up the reward in argument 1 of each collected notice, so a day paid twice would count
    // twice.
    float sum = 0;
    for (const Heard& h : heard)
      if (h.event == "giftCollected") sum += h.args.shared<RewardID>(1)->amount;
    return sum;
  }
  // Writes the record an earlier visit would have left. It has to run before open, which reads the
  // file, and it keeps only the date of lastOpen, without the time.
  void save(std::vector<DayGiftData> days, std::chrono::system_clock::time_point lastOpen) {
    DailyGiftsData data;
    data.dayGiftData = std::move(days);
    data.lastGiftOpenOn = engine::DateTime::local(lastOpen).date();
    ASSERT_TRUE(SaveUtility::SaveAsBinaryFormatter(data, "DailyGiftsData"));
  }

  std::vector<DailyGift*> gifts;
  DailyGiftsManager* manager = nullptr;
};

const auto kDay1 = localNoon(2027, 1, 3);
// mktime carries days over the ends of the month, so 30 days later, January 33, becomes February
// 2.
auto daysAfter(int n) {
  return localNoon(2027, 1, 3 + n);
}

TEST_F(DailyGifts, AFirstStartUnlocksDayOneAndRecordsToday) {
  open(kDay1);
  EXPECT_EQ(unlocked(), std::vector<int>{1});
  ASSERT_TRUE(manager->dailyGiftData);
  EXPECT_EQ(manager->dailyGiftData->lastGiftOpenOn, engine::DateTime::local(kDay1).date());
  EXPECT_FALSE(std::filesystem::exists(dataDir() / "DailyGiftsData.dat"))
      << "unlocking does not save";

  // The list counts from 0, so gifts[1] is day 2.
  gifts[1]->GiftClicked();  // locked: nothing
  EXPECT_EQ(paid(), 0.f);
  gifts[0]->GiftClicked();
  gifts[0]->GiftClicked();  // collected already: nothing more
  EXPECT_EQ(paid(), 10.f);
  EXPECT_TRUE(std::filesystem::exists(dataDir() / "DailyGiftsData.dat"));
}

TEST_F(DailyGifts, PassingDaysUnlockTheNextLockedDays) {
  // Each elapsed day opens one more gift after the last open one: 3 days later gives days 2, 3 and
  // 4. After 30 days only the six that remain can open, and a negative difference opens none.
  struct Case {
    int daysLater;
    std::vector<int> unlocked;
  } cases[] = {
      {0, {}},         // opened again the same day
      {1, {2}},        // tomorrow
      {3, {2, 3, 4}},  // three days away
      {-2, {}},        // a clock set back
      {30, {2, 3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    // Without the file the next opening is a first start again; otherwise the days and the date of
    // the previous row would leak into this one.
    std::filesystem::remove(dataDir() / "DailyGiftsData.dat");
    reopen(kDay1);
    // Collecting is what writes the record; unlocking day 1 alone would leave nothing for the
    // second visit to read.
    gifts[0]->GiftClicked();
    reopen(daysAfter(c.daysLater));
    EXPECT_EQ(unlocked(), c.unlocked) << c.daysLater << " days later";
    EXPECT_EQ(collectedDays(), std::vector<int>{1});
  }
}

TEST_F(DailyGifts, ElapsedDaysUnlockOnTopOfDaysAlreadyUnlocked) {
  // In each pair the first flag is unlocked and the second collected; an empty pair is a locked
  // day. Day 2 still waits, and the three elapsed days add 3, 4 and 5 to it.
  save({{true, true}, {true, false}, {}, {}, {}, {}, {}}, kDay1);
  open(daysAfter(3));
  EXPECT_EQ(unlocked(), (std::vector<int>{2, 3, 4, 5}));
}

TEST_F(DailyGifts, NoThanksCollectsEveryUnlockedDayOnceAndTheDoubleOfferTwice) {
  save({{true, false}, {true, false}, {}, {}, {}, {}, {}}, kDay1);
  open(kDay1);
  manager->NoThanksClicked();
  EXPECT_EQ(paid(), 10.f + 20.f);
  EXPECT_EQ(collectedDays(), (std::vector<int>{1, 2}));

  save({{true, true},
        {true, false},
        {true, false},
        {true, false},
        {true, false},
        {true, false},
        {true, false}},
       kDay1);
  reopen(kDay1);
  manager->ClaimXTimes(Objs{});
  // Days 2 to 7 add up to 270, so the doubled offer pays 540; day 1 was collected before and adds
  // nothing.
  EXPECT_EQ(paid(), 2 * (20.f + 30.f + 40.f + 50.f + 60.f + 70.f));
  EXPECT_EQ(gifts[6]->rewardID.amount, 140.f) << "the change stays on the gift's record";
}

TEST_F(DailyGifts, TheWeekResetsAfterTheLastDayAndStartsAgainTheNextDay) {
  // Six days are collected and the seventh is open, so a single click completes the week.
  save({{true, true},
        {true, true},
        {true, true},
        {true, true},
        {true, true},
        {true, true},
        {true, false}},
       kDay1);
  open(kDay1);
  gifts[6]->GiftClicked();  // collect, save, reset check
  ASSERT_TRUE(manager->dailyGiftData);
  EXPECT_TRUE(manager->dailyGiftData->dayGiftData.empty());
  EXPECT_EQ(names().back(), "reset");
  EXPECT_TRUE(collectedDays().empty());

  // The emptied record was saved as well, so the next day finds a fresh week. Had only the full
  // week been stored, day 1 would come back as collected.
  reopen(daysAfter(1));
  EXPECT_EQ(unlocked(), std::vector<int>{1});
  EXPECT_TRUE(collectedDays().empty());
}

TEST_F(DailyGifts, TheFileDotNetWroteLoadsAndWhatWeWriteReadsBack) {
  namespace golden = engine::storage::testing;
  // Nothing has been saved yet in this test, so the folder is created before the copy. Working on
  // a copy keeps the later save away from the golden file.
  std::filesystem::create_directories(dataDir());
  std::filesystem::copy_file(golden::goldenDir() / "DailyGiftsData.dat",
                             dataDir() / "DailyGiftsData.dat");
  // Saved on 2024-03-04 with days 1-3 collected and day 4 unlocked; two days later 5 and 6 open.
  open(localNoon(2024, 3, 6));
  EXPECT_EQ(collectedDays(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(unlocked(), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(manager->dailyGiftData->lastGiftCollected, 3);

  gifts[3]->GiftClicked();
  DailyGiftsData back;
  ASSERT_TRUE(SaveUtility::LoadFromBinaryFormatter("DailyGiftsData", back));
  ASSERT_EQ(back.dayGiftData.size(), 7u);
  EXPECT_TRUE(back.dayGiftData[3].isCollected);
  // Index 5 is day 6, which was still locked in the copied file, so the save also holds what this
  // visit unlocked.
  EXPECT_TRUE(back.dayGiftData[5].isUnlocked);
  EXPECT_EQ(back.lastGiftCollected, 4);
  EXPECT_EQ(back.lastGiftOpenOn, engine::DateTime::local(localNoon(2024, 3, 6)).date());
}

}  // namespace
