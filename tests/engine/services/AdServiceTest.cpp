#include "engine/routing/PointerRouter.h"
#include "engine/services/AdService.h"
#include "engine/services/OpenLink.h"
#include "tests/support/Headless.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine::services;

// Writes every callback as one line.
class Log : public AdListener {
 public:
  std::vector<std::string> lines;
  std::function<void()> onAny;
  void OnAdsReady(const std::string& id) override { add("ready " + id); }
  void OnAdsDidError(const std::string& message) override { add("error " + message); }
  void OnAdsDidStart(const std::string& id) override { add("start " + id); }
  void OnAdsDidFinish(const std::string& id, ShowResult result) override {
    add("finish " + id + " " + toString(result));
  }

 private:
  void add(std::string line) {
    lines.push_back(std::move(line));
    if (onAny) onAny();
  }
};

class Ads : public testing_support::Headless {
 public:
  AdService& install(AdServiceSettings settings = {}) {
    settings.loadSeconds = 1.f;
    settings.retrySeconds = 2.f;
    settings.placements = {{"rewarded", true, 3.f}, {"video", false, 2.f}};
    service = &rt().addSubsystem(std::make_unique<AdService>(std::move(settings)));
    service->addListener(&log);
    return *service;
  }
  AdService* service = nullptr;
  Log log;
};

TEST_F(Ads, LoadsThenShowsAndFinishesAfterItsLengthWithCallbacksInALaterFrame) {
  AdService& ads = install();
  ads.initialize("game", true);
  EXPECT_FALSE(ads.isReady());
  advance(1.1f);
  EXPECT_TRUE(ads.isReady());
  EXPECT_EQ(log.lines, (std::vector<std::string>{"ready rewarded", "ready video"}));

  log.lines.clear();
  ads.show("rewarded");
  EXPECT_TRUE(log.lines.empty()) << "no callback inside the call";
  EXPECT_TRUE(ads.isShowing());
  EXPECT_FALSE(ads.isReady("rewarded"));
  step();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"start rewarded"}));
  advance(3.1f);
  EXPECT_FALSE(ads.isShowing());
  EXPECT_EQ(log.lines.back(), "finish rewarded finished");
  advance(1.1f);  // the placement loads its next ad
  EXPECT_TRUE(ads.isReady("rewarded"));
}

TEST_F(Ads, OfflineLoadsFailAndRetryUntilTheNetworkReturns) {
  AdService& ads = install({.network = AdNetwork::Offline});
  ads.initialize("game", true);
  advance(1.1f);
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0].rfind("error Network unavailable", 0), 0u) << log.lines[0];
  EXPECT_FALSE(ads.isReady());

  ads.setNetwork(AdNetwork::Online);
  advance(2.f + 1.1f);  // the retry wait, then a load
  EXPECT_TRUE(ads.isReady());
}

TEST_F(Ads, AShowThatCannotRunIsAnsweredWithAnError) {
  AdService& ads = install();
  ads.show("rewarded");  // not initialised
  ads.initialize("game", true);
  step();
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"error Placement 'rewarded' is not ready to show"}));
  EXPECT_FALSE(ads.isShowing());
}

TEST_F(Ads, AListenerRemovedDuringADeliveryHearsNothingMore) {
  AdService& ads = install();
  Log other;
  log.onAny = [&] { ads.removeListener(&other); };
  ads.addListener(&other);
  ads.initialize("game", true);
  advance(1.1f);
  EXPECT_EQ(log.lines.size(), 2u);
  EXPECT_TRUE(other.lines.empty());
}

TEST_F(Ads, TheFullScreenAdWaitsForItsCloseButton) {
  auto& pointer = rt().addSubsystem(std::make_unique<engine::ScriptedPointer>());
  AdService& ads = install({.fullScreen = true});
  ads.initialize("game", true);
  advance(1.1f);

  // A rewarded video closed early is skipped.
  ads.show("rewarded");
  step(2);
  ASSERT_NE(rt().findObject("Full-screen ad"), nullptr);
  tap(pointer, "CloseAd");
  step();
  EXPECT_FALSE(ads.isShowing());
  EXPECT_EQ(log.lines.back(), "finish rewarded skipped");
  step();
  EXPECT_EQ(rt().findObject("Full-screen ad"), nullptr);

  // An interstitial offers its close only after its length, and does not end by itself.
  ads.show("video");
  step();
  ads.closeShowing();
  EXPECT_TRUE(ads.isShowing());
  advance(3.f);
  EXPECT_TRUE(ads.isShowing());
  tap(pointer, "CloseAd");
  step();
  EXPECT_EQ(log.lines.back(), "finish video finished");
}

TEST(OpenLink, OnlyWebAndStoreAddressesOpen) {
  std::vector<std::string> opened;
  engine::setLinkOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://example.org/page?a=1", true},
      {"http://example.org", true},
      {"market://details?id=game", true},
      {"itms-apps://itunes.example/app/id1", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://a.org/x; rm -rf ~", false},
      {"https://a.org/\n--flag", false},
      {"https://", false},
      {"", false},
  };
  for (const Case& c : cases) {
    opened.clear();
    EXPECT_EQ(engine::openLink(c.url), c.opens) << c.url;
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
  }
  engine::setLinkOpener({});
}

}  // namespace
