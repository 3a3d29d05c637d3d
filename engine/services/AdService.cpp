#include "engine/services/AdService.h"

#include "engine/core/SceneObject.h"
#include "engine/services/AdScreen.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace engine::services {

namespace {
AdService* gCurrent = nullptr;

const char* networkName(AdNetwork n) {
  switch (n) {
    case AdNetwork::Online:
      return "online";
    case AdNetwork::Offline:
      return "offline";
    case AdNetwork::Flaky:
      return "flaky";
  }
  return "?";
}
}  // namespace

const char* toString(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      return "failed";
    case ShowResult::Skipped:
      return "skipped";
    case ShowResult::Finished:
      return "finished";
  }
  return "?";
}

AdService::AdService(AdServiceSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed) {
  for (const AdPlacement& p : settings_.placements)
    slots_.push_back({p});
  gCurrent = this;
}

AdService::~AdService() {
  if (gCurrent == this) gCurrent = nullptr;
}

AdService* AdService::current() {
  return gCurrent;
}

void AdService::initialize(const std::string& gameId, bool testMode) {
  spdlog::info("ads: request initialize game '{}' test {} ({} network)", gameId, testMode,
               networkName(settings_.network));
  if (initialized_) return;
  initialized_ = true;
  for (Slot& slot : slots_)
    startLoad(slot);
}

int AdService::slotOf(const std::string& placementId) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].placement.id == placementId) return int(i);
  }
  slots_.push_back({{placementId, false, 5.f}});
  if (initialized_) startLoad(slots_.back());
  return int(slots_.size()) - 1;
}

bool AdService::isReady() {
  if (slots_.empty()) return false;
  return isReady(slots_.front().placement.id);
}

bool AdService::isReady(const std::string& placementId) {
  const bool ready = slots_[std::size_t(slotOf(placementId))].phase == Phase::Ready;
  spdlog::debug("ads: request is-ready '{}': {}", placementId, ready);
  return ready;
}

void AdService::show(const std::string& placementId) {
  spdlog::info("ads: request show '{}'", placementId);
  const int index = slotOf(placementId);
  Slot& slot = slots_[std::size_t(index)];
  if (!initialized_ || slot.phase != Phase::Ready || isShowing()) {
    queue(Pending::Kind::Error, fmt::format("Placement '{}' is not ready to show", placementId));
    return;
  }
  slot.phase = Phase::Showing;
  slot.left = slot.placement.seconds;
  showing_ = index;
  shownFor_ = 0;
  if (settings_.fullScreen) screen_ = &AdScreen::open(*this, placementId, slot.placement.rewarded);
  queue(Pending::Kind::Start, placementId);
}

void AdService::addListener(AdListener* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void AdService::removeListener(AdListener* listener) {
  std::erase(listeners_, listener);
}

float AdService::showingSecondsLeft() const {
  return isShowing() ? std::max(slots_[std::size_t(showing_)].left, 0.f) : 0.f;
}

bool AdService::showingIsRewarded() const {
  return isShowing() && slots_[std::size_t(showing_)].placement.rewarded;
}

void AdService::closeShowing() {
  if (!isShowing()) return;
  const Slot& slot = slots_[std::size_t(showing_)];
  spdlog::info("ads: close '{}' after {:.1f} s", slot.placement.id, shownFor_);
  if (slot.left <= 0) {
    finish(ShowResult::Finished);
  } else if (slot.placement.rewarded) {
    finish(ShowResult::Skipped);
  }
}

void AdService::finish(ShowResult result) {
  Slot& slot = slots_[std::size_t(showing_)];
  showing_ = -1;
  if (AdScreen* screen = screen_.get()) Runtime::current().destroy(&screen->sceneObject());
  screen_ = nullptr;
  queue(Pending::Kind::Finish, slot.placement.id, result);
  startLoad(slot);  // the next ad of the placement
}

void AdService::startLoad(Slot& slot) {
  slot.phase = Phase::Loading;
  slot.left = settings_.loadSeconds;
  switch (settings_.network) {
    case AdNetwork::Online:
      slot.willFail = false;
      break;
    case AdNetwork::Offline:
      slot.willFail = true;
      break;
    case AdNetwork::Flaky:
      slot.willFail = random_.value() < settings_.failureRate;
      break;
  }
}

void AdService::queue(Pending::Kind kind, std::string text, ShowResult result) {
  pending_.push_back({kind, std::move(text), result, Runtime::current().time().frameCount});
}

void AdService::beginFrame() {
  deliver();
  const float dt = Runtime::current().time().unscaledDeltaTime;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    switch (slot.phase) {
      case Phase::Loading:
        if ((slot.left -= dt) > 0) break;
        if (slot.willFail) {
          const bool offline = settings_.network == AdNetwork::Offline;
          queue(Pending::Kind::Error,
                fmt::format("{} ('{}')",
                            offline ? settings_.offlineMessage : settings_.failureMessage,
                            slot.placement.id));
          slot.phase = Phase::WaitingRetry;
          slot.left = settings_.retrySeconds;
        } else {
          slot.phase = Phase::Ready;
          queue(Pending::Kind::Ready, slot.placement.id);
        }
        break;
      case Phase::WaitingRetry:
        if ((slot.left -= dt) <= 0) startLoad(slot);
        break;
      case Phase::Showing:
        slot.left -= dt;
        shownFor_ += dt;
        if (slot.left <= 0 && !settings_.fullScreen && int(i) == showing_)
          finish(ShowResult::Finished);
        break;
      case Phase::Idle:
      case Phase::Ready:
        break;
    }
  }
}

void AdService::deliver() {
  const std::int64_t frame = Runtime::current().time().frameCount;
  std::vector<Pending> due;
  std::erase_if(pending_, [&](Pending& p) {
    if (p.frame >= frame) return false;
    due.push_back(std::move(p));
    return true;
  });
  for (const Pending& p : due) {
    switch (p.kind) {
      case Pending::Kind::Ready:
        spdlog::info("ads: callback ready '{}'", p.text);
        break;
      case Pending::Kind::Error:
        spdlog::info("ads: callback error '{}'", p.text);
        break;
      case Pending::Kind::Start:
        spdlog::info("ads: callback start '{}'", p.text);
        break;
      case Pending::Kind::Finish:
        spdlog::info("ads: callback finish '{}' {}", p.text, toString(p.result));
        break;
    }
    // A copy: a listener may add or remove listeners; removed ones hear nothing more.
    const std::vector<AdListener*> listeners = listeners_;
    for (AdListener* l : listeners) {
      if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) continue;
      switch (p.kind) {
        case Pending::Kind::Ready:
          l->OnAdsReady(p.text);
          break;
        case Pending::Kind::Error:
          l->OnAdsDidError(p.text);
          break;
        case Pending::Kind::Start:
          l->OnAdsDidStart(p.text);
          break;
        case Pending::Kind::Finish:
          l->OnAdsDidFinish(p.text, p.result);
          break;
      }
    }
  }
}

}  // namespace engine::services
