/*
 * Drives the rewarded and interstitial ad components against a real AdService with short, fixed
 * load and show times. The fixture installs the service, builds each component with five event
 * assets, and hangs a recorder on each asset, so that a test can compare the exact order of events
 * in one shared list. A test then initializes the service, advances time past a load or a show,
 * and reads the list, the component's flags and the shared show counter. The rewarded component
 * reacts to its own placement only, while the interstitial reacts to both, and several expected
 * lists depend on that.
 */
#include "engine/core/AssetDatabase.h"
#include "engine/core/TypeBuilder.h"
#include "game/core/EventController.h"
#include "game/core/EventObject.h"
#include "game/services/BaseAds.h"
#include "tests/support/Headless.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::services::AdService;
using engine::services::AdServiceSettings;
using Tamsel::Events::EventObject;

// Records which event asset was raised, in order.
class Heard : public engine::Component {
 public:
  // Record writes through this pointer without a check, so it has to be set before the event can
  // be raised.
  std::vector<std::string>* out = nullptr;
  std::string tag;
  void Record(const Objs&) { out->push_back(tag); }
};

class AdComponents : public testing_support::Headless {
 public:
  AdComponents() {
    // The recorder is linked by handler name further down, so its type and "Record" are registered
    // first.
    engine::registry()
        .type<Heard, engine::Component>("Test.Heard")
        .handler<&Heard::Record>("Record");
    install();
  }

  void install() {
    AdServiceSettings settings;
    // The tests' waits follow from these numbers: 0.6 s covers a load of 0.5 s, 2.2 s the rewarded
    // show of 2 s, and 1.2 s the interstitial's 1 s.
    settings.loadSeconds = 0.5f;
    settings.placements = {{"rewardedVideo", true, 2.f}, {"video", false, 1.f}};
    // The runtime takes ownership; the fixture keeps only a borrowed pointer.
    service = &rt().addSubsystem(std::make_unique<AdService>(settings));
    showCount = &rt().assets().create<Tamsel::IntObject>("showCount");
  }

  // An ad component of kind T on `placement` that shows only on request; its events are written
  // to `heard` as "<prefix> <event>".
  template <class T>
  T& ad(const std::string& placement, const std::string& prefix) {
    auto& data = rt().assets().create<AdsData>(placement);
    data._defaultPlacementID = placement;
    auto& o = object(prefix);
    // Configured while inactive, so that data, flags and events are in place when the component is
    // switched on.
    o.setActive(false);
    T& a = o.addComponent<T>();
    a.data = &data;
    a.loadAdOnEnable = a.showAdOnEnable = a.showAdOnLoad = false;
    for (auto [field, name] : {std::pair{&a.OnLoadAd, "load"},
                               {&a.OnLoadedAd, "loaded"},
                               {&a.OnFailedAd, "failed"},
                               {&a.OnShowAd, "show"},
                               {&a.OnCloseAd, "close"}}) {
      auto& e = rt().assets().create<EventObject>(prefix + name);
      *field = &e;
      // Each recorder has an object of its own and so outlives the ad component it listens to.
      auto& h = add<Heard>(prefix + " hears " + name);
      h.out = &heard;
      h.tag = prefix + " " + name;
      Tamsel::Events::EventController::EventLinker(&h, &e, "OnResponse", "Record");
    }
    // A compile-time branch: the assignment is not instantiated for another T, which need not have
    // this member.
    if constexpr (std::is_same_v<T, RewardedVideoAd>) a.showCount = showCount;
    o.setActive(true);
    return a;
  }

  AdService* service = nullptr;
  Tamsel::IntObject* showCount = nullptr;
  std::vector<std::string> heard;
};

TEST_F(AdComponents, LoadBeforeReadyThenTheReadyCallbackOfItsOwnPlacement) {
  auto& rewarded = ad<RewardedVideoAd>("rewardedVideo", "rv");
  auto& interstitial = ad<InterstitialAd>("video", "int");
  step();
  // The service is not initialized yet, so the request raises the load event but leaves the
  // component unloaded.
  rewarded.LoadAd();
  interstitial.LoadAd();
  EXPECT_FALSE(rewarded.isLoaded);
  EXPECT_EQ(heard, (std::vector<std::string>{"rv load", "int load"}));

  heard.clear();
  service->initialize("game", true);
  advance(0.6f);
  // Both placements report ready: the rewarded video hears its own only, the interstitial both.
  EXPECT_TRUE(rewarded.isLoaded);
  EXPECT_TRUE(interstitial.isLoaded);
  EXPECT_EQ(heard, (std::vector<std::string>{"rv loaded", "int loaded", "int loaded"}));
  EXPECT_FALSE(service->isShowing()) << "a ready callback of another placement shows nothing";
}

TEST_F(AdComponents, AFinishedRewardedVideoClosesTheInterstitialTooButNotTheReverse) {
  auto& rewarded = ad<RewardedVideoAd>("rewardedVideo", "rv");
  auto& interstitial = ad<InterstitialAd>("video", "int");
  service->initialize("game", true);
  advance(0.6f);
  heard.clear();

  rewarded.ShowAd();
  advance(2.2f);
  EXPECT_EQ(heard, (std::vector<std::string>{"rv show", "int show", "rv close", "int close"}));
  EXPECT_TRUE(rewarded.didClose);
  EXPECT_EQ(showCount->value, 1);

  EXPECT_FALSE(interstitial.isLoaded) << "it took the other placement's finish as its own";
  advance(0.6f);  // the rewarded placement loads again; the interstitial hears that too
  heard.clear();
  // The interstitial can show because it heard the rewarded placement become ready again. The
  // rewarded component stays silent this time, and the counter keeps its 1.
  interstitial.ShowAd();
  advance(1.2f);
  EXPECT_EQ(heard, (std::vector<std::string>{"int show", "int close"}));
  EXPECT_EQ(showCount->value, 1);
}

TEST_F(AdComponents, ShowCountCountsStartsAndRestartsAtZeroAfterAQuit) {
  auto& rewarded = ad<RewardedVideoAd>("rewardedVideo", "rv");
  service->initialize("game", true);
  // Each round waits out a load and then a whole show, so the two starts do not overlap.
  for (int i = 0; i < 2; ++i) {
    advance(0.6f);
    rewarded.ShowAd();
    advance(2.2f);
  }
  EXPECT_EQ(showCount->value, 2);
  rt().notifyQuit();
  EXPECT_EQ(showCount->value, 0);
}

TEST_F(AdComponents, AnErrorReloadsOnlyWhenAsked) {
  service->setNetwork(engine::services::AdNetwork::Offline);
  auto& message = rt().assets().create<Tamsel::StringObject>("message");
  auto& reloading = ad<RewardedVideoAd>("rewardedVideo", "rv");
  auto& quiet = ad<InterstitialAd>("video", "int");
  reloading.failedMessageError = &message;
  // Only the interstitial is told not to reload; the rewarded video keeps its default, which the
  // expected "rv load" entries rely on.
  quiet.reloadAdOnFail = false;
  service->initialize("game", true);
  advance(0.6f);
  // Two errors (one per placement): the video reloads after each, the interstitial never.
  EXPECT_EQ(heard, (std::vector<std::string>{"rv failed", "rv load", "int failed", "rv failed",
                                             "rv load", "int failed"}));
  EXPECT_NE(message.value.find("Network unavailable"), std::string::npos);
  EXPECT_FALSE(quiet.isLoaded);
}

TEST_F(AdComponents, ADestroyedAdStopsListening) {
  auto& rewarded = ad<RewardedVideoAd>("rewardedVideo", "rv");
  step();
  rt().destroy(&rewarded.sceneObject());
  step();
  // The recorders still exist, so an event raised on behalf of the destroyed ad would show up in
  // the list.
  heard.clear();
  service->initialize("game", true);
  advance(0.6f);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
