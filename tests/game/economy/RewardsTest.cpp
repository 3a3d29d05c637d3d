/*
 * Drives the wait for a rewarded video, the countdown to midnight and the link rewards through
 * event assets, and reads the results back from the raises recorded in `heard`. A start event
 * begins a timed wait; a wait that ends without a video raises a toast and then a load request,
 * while a loaded event ends the waiting and lets a claim show the video. The fixture wires the
 * component while its object is inactive, so the links are in place when it is activated.
 */
#include "engine/services/OpenLink.h"
#include "game/economy/ClaimReward.h"
#include "game/economy/CountDown.h"
#include "game/economy/RewardHolder.h"
#include "game/economy/RewardSystem.h"
#include "tests/game/economy/EconomyRig.h"

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace {

using Tamsel::Events::EventObject;

class Claim : public testing_support::EconomyRig {
 public:
  Claim() {
    auto& o = object("Claim");
    o.setActive(false);
    auto& c = o.addComponent<ClaimReward>();
    c.startCountdownAt = 5;
    c.OnTimeUpdate = &channel("time");
    c.DoShowAd = &channel("showAd");
    c.DoLoadAd = &channel("loadAd");
    c.DoShowToast = &channel("toast");
    link(c.DoStartCountdown, start);
    link(c.DoAdLoaded, loaded);
    link(c.DoAdLoadingFailed, failed);
    o.setActive(true);
    claim = &c;
  }
  int count(const std::string& name) const {
    int n = 0;
    for (const Heard& h : heard)
      n += h.event == name;
    return n;
  }
  EventObject& start = rt().assets().create<EventObject>("start");
  EventObject& loaded = rt().assets().create<EventObject>("loaded");
  EventObject& failed = rt().assets().create<EventObject>("failed");
  ClaimReward* claim = nullptr;
};

TEST_F(Claim, WithoutAVideoAToastAndAReloadFollowEveryWaitAndTheCountdownStopsAfterTheFirst) {
  start.Invoke(Objs{});
  advance(4.9f);
  EXPECT_EQ(count("toast"), 0);
  // 4.9 s plus 0.2 s passes the end of the 5 s wait once.
  advance(0.2f);
  EXPECT_EQ(count("toast"), 1);
  EXPECT_EQ(count("loadAd"), 1);
  EXPECT_EQ(heard.back().event, "loadAd");
  const int timeUpdates = count("time");
  // More than 250 raises in 5.1 s: the time is published far more often than once a second.
  EXPECT_GT(timeUpdates, 250);
  // 15.1 s in all, so the waits ending at about 5, 10 and 15 s give three toasts.
  advance(10.f);
  EXPECT_EQ(count("toast"), 3);
  EXPECT_EQ(count("loadAd"), 3);
  EXPECT_EQ(count("time"), timeUpdates) << "the countdown is published only for the first wait";
  for (const Heard& h : heard) {
    if (h.event == "toast") {
      EXPECT_EQ(h.args.get<std::string>(1), claim->noInternetMsg);
    }
  }

  // A failed load during the retries publishes the countdown again.
  failed.Invoke(Objs{});
  step();
  EXPECT_EQ(count("time"), timeUpdates + 1);
  EXPECT_EQ(heard.back().args.get<std::int32_t>(1), 5);
}

TEST_F(Claim, ALoadedVideoStopsTheWaitAndTheClaimShowsIt) {
  claim->ClaimBtnClicked();
  EXPECT_EQ((names()), std::vector<std::string>{"toast"}) << "no video: the toast only";
  start.Invoke(Objs{});
  advance(1.f);
  loaded.Invoke(Objs{});
  EXPECT_FALSE(claim->enabled());
  start.Invoke(Objs{});  // after "LoadedAd": nothing
  EXPECT_FALSE(claim->enabled());
  // Drops the earlier raises, so that ten quiet seconds, two waits' worth, show up as an empty
  // list.
  heard.clear();
  advance(10.f);
  EXPECT_TRUE(heard.empty());
  claim->ClaimBtnClicked();
  EXPECT_EQ((names()), std::vector<std::string>{"showAd"});
}

TEST_F(Claim, TheCountDownShowsTheTimeLeftUntilLocalMidnight) {
  std::tm t{};
  t.tm_year = 2027 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 3;
  t.tm_hour = 23;
  t.tm_min = 59;
  t.tm_sec = 30;
  // -1 lets mktime work out whether daylight saving applies, so 23:59:30 is local time in whatever
  // zone the test runs, 30 s before midnight.
  t.tm_isdst = -1;
  rt().clock().set(std::chrono::system_clock::from_time_t(std::mktime(&t)));
  auto& o = object("CountDown");
  auto& label = o.addComponent<engine::ui::Label>();
  auto& c = o.addComponent<CountDown>();
  c.countDownDisplay = &label;
  step();
  EXPECT_EQ(label.text, "") << "idle until shown";
  c.ActiveTimer();
  step();
  EXPECT_EQ(label.text, "0:0:30");

  struct Case {
    std::int32_t sec;
    // The parts are not padded with zeros: 18187 s is 5:3:7. A full day of 86400 s wraps to 0:0:0,
    // the same text as no time left.
    const char* text;
  } cases[] = {{5 * 3600 + 3 * 60 + 7, "5:3:7"}, {24 * 3600, "0:0:0"}, {0, "0:0:0"}};
  for (const Case& k : cases) {
    c.UpdateText(k.sec);
    EXPECT_EQ(label.text, k.text) << k.sec;
  }
}

TEST_F(Claim, AnOnlineRewardOpensItsLinkAndBothKindsPayTheirPoints) {
  std::vector<std::string> opened;
  engine::setLinkOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  auto& clicked = rt().assets().create<EventObject>("clicked");
  auto& points = rt().assets().create<Tamsel::IntObject>("points");
  points.value = 50;
  auto& url = rt().assets().create<Tamsel::StringObject>("url");
  url.value = "https://example.org/follow";
  auto& system = add<Tamsel::RewardSystem>("Rewards");
  system.OnAddReward = &channel("reward");
  link(system.DoReward, clicked);
  system.setEnabled(false);
  system.setEnabled(true);  // registers with the link in place
  auto& plain = add<Tamsel::RewardHolder>("Plain");
  auto& online = add<Tamsel::OnlineRewardHolder>("Online");
  for (Tamsel::RewardHolder* h :
       {static_cast<Tamsel::RewardHolder*>(&plain), static_cast<Tamsel::RewardHolder*>(&online)}) {
    h->RewardPoints = &points;
    h->OnRewardClicked = &clicked;
  }
  online.link = &url;

  plain.RewardClicked();
  EXPECT_TRUE(opened.empty());
  online.RewardClicked();
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/follow"});
  ASSERT_EQ(names(), (std::vector<std::string>{"reward", "reward"}));
  for (const Heard& h : heard)
    EXPECT_EQ(h.args.get<std::int32_t>(1), 50);

  url.value = "file:///etc/passwd";  // refused, the points still paid
  online.RewardClicked();
  // Neither list was cleared: the three raises are the two from above plus this one, while
  // `opened` still holds the single link.
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(names().size(), 3u);
  // The opener captures the local `opened` by reference, so it has to be removed before that list
  // goes out of scope.
  engine::setLinkOpener({});
}

}  // namespace
