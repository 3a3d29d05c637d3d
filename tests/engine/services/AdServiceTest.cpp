/*
 * Drives the ad service through headless frames, with time moved on by step and advance.
 * initialize starts a load for each placement, show uses up a loaded ad, and the outcome reaches
 * listeners in a later frame rather than inside the call. The tests watch this from two sides: a
 * listener that writes down callbacks, and the service store, which also holds the requests. The
 * last test is separate and checks which addresses openLink passes on to the system.
 */
#include "engine/routing/PointerRouter.h"
#include "engine/services/AdService.h"
#include "engine/services/OpenLink.h"
#include "engine/services/ServiceStore.h"
#include "tests/support/Headless.h"

#include <memory>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <string>
#include <vector>

namespace {

using namespace engine::services;

// Writes every callback as one line.
class Log : public AdListener {
 public:
  std::vector<std::string> lines;
  // Runs inside a callback, so a test can change the listeners in the middle of a delivery.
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
    // Calling an empty std::function throws, so tests that set no hook need this check.
    if (onAny) onAny();
  }
};

class Ads : public testing_support::Headless {
 public:
  // Load time, retry time and placements are overwritten here, so values passed in for them are
  // lost; the network, the offline message and the full-screen flag are kept. The tests wait a
  // little longer than these times, for example 1.1 seconds for a load of 1.
  AdService& install(AdServiceSettings settings = {}) {
    settings.loadSeconds = 1.f;
    settings.retrySeconds = 2.f;
    // The flag marks a rewarded ad, and the number is the length of the ad in seconds.
    settings.placements = {{"rewarded", true, 3.f}, {"video", false, 2.f}};
    service = &rt().addSubsystem(std::make_unique<AdService>(std::move(settings)));
    service->addListener(&log);
    return *service;
  }
  // Owned by the runtime, and null until install has run.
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
  // Showing uses up the loaded ad, so the placement is not ready again until its next load is
  // done.
  EXPECT_FALSE(ads.isReady("rewarded"));
  step();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"start rewarded"}));
  // Just past the placement's length of 3 seconds, so the ad ends by itself and counts as
  // finished.
  advance(3.1f);
  EXPECT_FALSE(ads.isShowing());
  EXPECT_EQ(log.lines.back(), "finish rewarded finished");
  advance(1.1f);  // the placement loads its next ad
  EXPECT_TRUE(ads.isReady("rewarded"));
}

// Each recorded call as "event name=value ...", values in their text form.
std::vector<std::string> recordedAds() {
  std::vector<std::string> out;
  ServiceStore* store = engine::services::store();
  // Without a store the list is empty, which the comparisons in the tests then report as a
  // difference.
  if (!store) return out;
  auto calls = store->calls("ads", 0);
  if (!calls) return out;
  for (const RecordedCall& call : calls.value()) {
    std::string line = call.event;
    for (const ServiceParameter& p : call.parameters) {
      line += " " + p.name + "=";
      std::visit(
          [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // The order of the branches matters. std::to_string would accept a bool or a
            // floating-point value too, but would write true as 1 and 1.5 as 1.500000, so both are
            // handled before the last branch.
            if constexpr (std::is_same_v<V, std::monostate>) {
              line += "null";
            } else if constexpr (std::is_same_v<V, std::string>) {
              line += v;
            } else if constexpr (std::is_same_v<V, bool>) {
              line += v ? "true" : "false";
            } else if constexpr (std::is_floating_point_v<V>) {
              // One decimal hides the small remainder left by adding up frame times.
              line += fmt::format("{:.1f}", v);
            } else {
              line += std::to_string(v);
            }
          },
          p.value);
    }
    out.push_back(line);
  }
  return out;
}

TEST_F(Ads, EveryRequestAndCallbackIsRecordedInTheServiceStore) {
  AdService& ads = install();
  ads.initialize("game", true);
  // Asked before the load is done, so the answer recorded is false.
  ads.isReady("video");
  advance(1.1f);
  ads.show("rewarded");
  ads.show("video");  // another ad is on screen: refused
  // Half of the rewarded ad's 3 seconds, so the close below comes early.
  advance(1.5f);
  ads.closeShowing();  // a rewarded video closed early is skipped
  step(2);
  // Requests are recorded when they are made and callbacks when they are delivered. Both show
  // calls therefore come before the start and the error they lead to.
  EXPECT_EQ(recordedAds(), (std::vector<std::string>{
                               "initialize gameId=game testMode=true network=online",
                               "isReady placement=video ready=false",
                               "OnAdsReady placement=rewarded",
                               "OnAdsReady placement=video",
                               "show placement=rewarded",
                               "show placement=video",
                               "OnAdsDidStart placement=rewarded",
                               "OnAdsDidError message=Placement 'video' is not ready to show",
                               "close placement=rewarded seconds=1.5",
                               "OnAdsDidFinish placement=rewarded result=skipped",
                           }));
}

TEST_F(Ads, LogLinesEscapeWhatCouldStartALineOfItsOwn) {
  auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(32);
  // The pattern keeps the bare message, and the empty last argument drops the line ending that
  // spdlog would add, which would fail the search for line breaks below.
  sink->set_formatter(
      std::make_unique<spdlog::pattern_formatter>("%v", spdlog::pattern_time_type::local, ""));
  const auto previous = spdlog::default_logger();
  spdlog::set_default_logger(std::make_shared<spdlog::logger>("ads-test", sink));
  AdService& ads = install(
      {.network = AdNetwork::Offline, .offlineMessage = "offline\nERROR forged line\r\tend\x01"});
  ads.initialize("line\nbreak", true);
  advance(1.1f);
  // The default logger is shared by the whole process. It goes back before the first assertion,
  // since a failing ASSERT leaves the test at once.
  spdlog::set_default_logger(previous);

  const std::vector<std::string> lines = sink->last_formatted();
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines)
    EXPECT_EQ(line.find_first_of("\n\r\t\x01"), std::string::npos) << line;
  // The doubled backslash in this literal is one backslash in the log: the line break shows up as
  // a backslash and an n.
  EXPECT_EQ(lines.front(), "ads: initialize gameId='line\\nbreak' testMode=true network='offline'");
  EXPECT_NE(lines.back().find("offline\\nERROR forged line\\r\\tend\\x01 ('video')"),
            std::string::npos)
      << lines.back();
  // The store keeps the message as it was sent.
  EXPECT_EQ(recordedAds().back(),
            "OnAdsDidError message=offline\nERROR forged line\r\tend\x01 ('video')");
}

TEST_F(Ads, OfflineLoadsFailAndRetryUntilTheNetworkReturns) {
  AdService& ads = install({.network = AdNetwork::Offline});
  ads.initialize("game", true);
  advance(1.1f);
  // One error for each of the two placements.
  ASSERT_EQ(log.lines.size(), 2u);
  // rfind with position 0 looks at the start of the string only, so this checks the beginning of
  // the message.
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
  // One frame is enough to deliver the answer but too short for a load, so the log holds the error
  // and no ready line.
  step();
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"error Placement 'rewarded' is not ready to show"}));
  EXPECT_FALSE(ads.isShowing());
}

TEST_F(Ads, AListenerRemovedDuringADeliveryHearsNothingMore) {
  AdService& ads = install();
  Log other;
  // install added log before other, so this hook runs while other is still waiting for the same
  // callback. It runs again on the second callback, when other is already gone.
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
  // The ad's objects leave the scene a frame after the ad has stopped showing.
  step();
  EXPECT_EQ(rt().findObject("Full-screen ad"), nullptr);

  // An interstitial offers its close only after its length, and does not end by itself.
  ads.show("video");
  step();
  // Closing before the length has passed is refused for this placement, unlike for the rewarded
  // one above.
  ads.closeShowing();
  EXPECT_TRUE(ads.isShowing());
  // Past the 2 seconds of the video, yet the ad stays up until its button is tapped.
  advance(3.f);
  EXPECT_TRUE(ads.isShowing());
  tap(pointer, "CloseAd");
  step();
  EXPECT_EQ(log.lines.back(), "finish video finished");
}

TEST(OpenLink, OnlyWebAndStoreAddressesOpen) {
  std::vector<std::string> opened;
  // Replaces the real opener, so the test starts no browser. It always reports success, so a false
  // from openLink means that the address was refused before it got here.
  engine::setLinkOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  struct Case {
    const char* url;
    // The scheme has to be one of a few, and the rest counts too: an allowed scheme is still
    // refused with spaces or a line break in the address, or with nothing after the slashes.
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
  // The opener holds a reference to the local vector, so it must be removed before the test
  // returns.
  engine::setLinkOpener({});
}

}  // namespace
