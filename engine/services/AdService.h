// The ad service, provided locally: placements load for a while and then are ready or fail, as
// a real network's would; a shown ad runs for its length and finishes. Callbacks never arrive
// inside the call that caused them: they are queued and delivered on the main thread at the
// start of a later frame. Every request and callback is written to the platform log and recorded
// in the service store ("ads").
//
//   auto& ads = runtime.addSubsystem(std::make_unique<AdService>(settings));
//   ads.addListener(&listener);
//   ads.initialize("1234567", true);   // every placement starts loading
//   ...OnAdsReady("rewardedVideo") a few frames later...
//   ads.show("rewardedVideo");          // OnAdsDidStart, then OnAdsDidFinish after its length
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::services {

enum class ShowResult : std::uint8_t { Failed, Skipped, Finished };

// What a listener is told; every listener hears every callback, whatever its placement.
class AdListener {
 public:
  virtual ~AdListener() = default;
  virtual void OnAdsReady(const std::string& placementId) = 0;
  virtual void OnAdsDidError(const std::string& message) = 0;
  virtual void OnAdsDidStart(const std::string& placementId) = 0;
  virtual void OnAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

// How the network behaves: online loads always succeed, offline ones always fail, flaky ones
// fail at `failureRate`.
enum class AdNetwork : std::uint8_t { Online, Offline, Flaky };

struct AdPlacement {
  std::string id;
  bool rewarded = false;  // a rewarded video may be closed early (skipped)
  float seconds = 5;      // how long the ad runs
};

struct AdServiceSettings {
  AdNetwork network = AdNetwork::Online;
  float loadSeconds = 1.5f;  // a load's duration, success or not
  float retrySeconds = 5.f;  // after a failed load, the next try starts this much later
  float failureRate = 0.5f;  // of loads on a flaky network
  std::string failureMessage = "No fill: no ad available for this placement";
  std::string offlineMessage = "Network unavailable: the ad could not be loaded";
  // The first is the default placement (is-ready without an id). Placements named in a show or
  // is-ready request and missing here are added as non-rewarded ones.
  std::vector<AdPlacement> placements = {{"rewardedVideo", true, 15.f}, {"video", false, 5.f}};
  // Windowed runs cover the screen with an ad of their own and wait for its close button;
  // otherwise an ad finishes by itself after its length (of unscaled time).
  bool fullScreen = false;
  std::uint64_t seed = 1;
};

class AdScreen;

class AdService : public Subsystem {
 public:
  explicit AdService(AdServiceSettings settings = {});
  ~AdService() override;

  // Starts loading every placement. A second call is recorded and ignored.
  void initialize(const std::string& gameId, bool testMode);
  bool isInitialized() const { return initialized_; }
  // The default placement's readiness.
  bool isReady();
  bool isReady(const std::string& placementId);
  // Shows a ready placement; anything else is answered with an error callback.
  void show(const std::string& placementId);
  // Whether an ad covers the game now.
  bool isShowing() const { return showing_ >= 0; }

  // Listeners are not owned; one removed during a delivery hears nothing more of it.
  void addListener(AdListener* listener);
  void removeListener(AdListener* listener);

  AdServiceSettings& settings() { return settings_; }
  // Switches the network while running; loads in progress keep the outcome already drawn.
  void setNetwork(AdNetwork network) { settings_.network = network; }

  // Ends the ad on screen: finished when it has run its length, else skipped (rewarded) or
  // refused (an interstitial's close comes only after its length). The full-screen ad's close
  // button calls it; so may a test or a player's stand-in.
  void closeShowing();
  // Seconds left of the ad on screen (0 when none).
  float showingSecondsLeft() const;
  bool showingIsRewarded() const;

  void beginFrame() override;

 private:
  enum class Phase : std::uint8_t { Idle, Loading, WaitingRetry, Ready, Showing };
  struct Slot {
    AdPlacement placement;
    Phase phase = Phase::Idle;
    float left = 0;         // seconds of the current load, retry wait or show
    bool willFail = false;  // the outcome of the load in progress
  };
  struct Pending {
    enum class Kind : std::uint8_t { Ready, Error, Start, Finish } kind;
    std::string text;  // placement id, or the error message
    ShowResult result = ShowResult::Finished;
    std::int64_t frame = 0;  // queued during this frame; delivered in a later one
  };

  int slotOf(const std::string& placementId);
  void startLoad(Slot& slot);
  void finish(ShowResult result);
  void queue(Pending::Kind kind, std::string text, ShowResult result = ShowResult::Finished);
  void deliver();

  AdServiceSettings settings_;
  Random random_;
  bool initialized_ = false;
  std::vector<Slot> slots_;
  int showing_ = -1;  // index of the slot on screen
  float shownFor_ = 0;
  Ref<AdScreen> screen_;
  std::vector<Pending> pending_;
  std::vector<AdListener*> listeners_;
};

const char* toString(ShowResult result);

}  // namespace engine::services
