/*
 * Simulates an ad network with a small state machine per placement: loading leads to ready or to a
 * retry wait, a show runs down its time, and finishing starts the next load. beginFrame first
 * delivers callbacks queued in earlier frames and then advances the timers. Outcomes of timers and
 * calls alike go through queue, so listeners are called only from deliver. showing_ holds the one
 * slot on screen, and slots are added but not removed, which keeps that index valid.
 */
#include "engine/services/AdService.h"

#include "engine/core/SceneObject.h"
#include "engine/services/AdScreen.h"
#include "engine/services/ServiceStore.h"

#include <algorithm>
#include <cstdio>
#include <spdlog/spdlog.h>

namespace engine::services {

namespace {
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

// A text for one log line: backslashes and control characters written as escapes, so a message
// can never start a line of its own.
std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative,
        // compare below 0x20 and be escaped. With it such bytes pass unchanged, while 0x1b is
        // written as an escape.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
          out += hex;
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string logText(const ServiceValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return "null";
        } else if constexpr (std::is_same_v<V, std::string>) {
          return "'" + escaped(v) + "'";
        } else {
          return fmt::format("{}", v);
        }
      },
      value);
}

// Every request and callback: one line in the platform log and one call in the service store.
// Is-ready questions are frequent, so their lines are debug lines.
void note(std::string_view event, const ServiceParameters& parameters, bool debugLine = false) {
  std::string line = "ads: " + std::string(event);
  for (const ServiceParameter& p : parameters)
    line += " " + p.name + "=" + logText(p.value);
  // The line is passed as an argument, not as the format, so braces in a message are printed as
  // they are.
  spdlog::log(debugLine ? spdlog::level::debug : spdlog::level::info, "{}", line);
  record("ads", event, parameters);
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

// The generator is seeded from the settings_ member because the parameter has been moved from by
// then; settings_ must stay declared before random_. Slots copy the placements, so later edits
// through settings() do not reach them.
AdService::AdService(AdServiceSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed) {
  for (const AdPlacement& p : settings_.placements)
    slots_.push_back({p});
}

AdService::~AdService() = default;

void AdService::initialize(const std::string& gameId, bool testMode) {
  note("initialize", {{"gameId", gameId},
                      {"testMode", testMode},
                      {"network", std::string(networkName(settings_.network))}});
  if (initialized_) return;
  initialized_ = true;
  for (Slot& slot : slots_)
    startLoad(slot);
}

// Finds a placement or adds it, so even a readiness question can create a slot and, once
// initialized, start its load. The result is an index because adding can reallocate slots_ and
// leave references to its elements dangling.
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
  note("isReady", {{"placement", placementId}, {"ready", ready}}, true);
  return ready;
}

void AdService::show(const std::string& placementId) {
  note("show", {{"placement", placementId}});
  const int index = slotOf(placementId);
  Slot& slot = slots_[std::size_t(index)];
  // isShowing() also refuses a ready placement while another ad runs; that placement stays Ready
  // and can be shown later.
  if (!initialized_ || slot.phase != Phase::Ready || isShowing()) {
    queue(Pending::Kind::Error, fmt::format("Placement '{}' is not ready to show", placementId));
    return;
  }
  slot.phase = Phase::Showing;
  slot.left = slot.placement.seconds;
  showing_ = index;
  shownFor_ = 0;
  // Opened after left and showing_ are set, because AdScreen::open reads the remaining time
  // straight away.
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
  // In full-screen mode left keeps falling below zero until the ad is closed, hence the clamp.
  return isShowing() ? std::max(slots_[std::size_t(showing_)].left, 0.f) : 0.f;
}

bool AdService::showingIsRewarded() const {
  return isShowing() && slots_[std::size_t(showing_)].placement.rewarded;
}

void AdService::closeShowing() {
  if (!isShowing()) return;
  const Slot& slot = slots_[std::size_t(showing_)];
  note("close", {{"placement", slot.placement.id}, {"seconds", shownFor_}});
  if (slot.left <= 0) {
    finish(ShowResult::Finished);
  } else if (slot.placement.rewarded) {
    finish(ShowResult::Skipped);
  }
}

void AdService::finish(ShowResult result) {
  // Requires an ad on screen, and must look up the slot before showing_ becomes -1.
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
      // With a failureRate of 0.5, a draw of 0.3 fails and 0.7 succeeds.
      slot.willFail = random_.value() < settings_.failureRate;
      break;
  }
}

void AdService::queue(Pending::Kind kind, std::string text, ShowResult result) {
  pending_.push_back({kind, std::move(text), result, Runtime::current().time().frameCount});
}

void AdService::beginFrame() {
  // Delivery comes before the timers, so listeners that add placements do so before the loop takes
  // references into slots_.
  deliver();
  const float dt = Runtime::current().time().unscaledDeltaTime;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    switch (slot.phase) {
      case Phase::Loading:
        // With loadSeconds 1.5 and steps of 0.5, the third step reaches 0 and ends the load;
        // overshoot is not carried over.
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
        // Retries have no limit: at the default 1.5 and 5 seconds, an offline network reports an
        // error about every 6.5 seconds per placement.
        if ((slot.left -= dt) <= 0) startLoad(slot);
        break;
      case Phase::Showing:
        slot.left -= dt;
        shownFor_ += dt;
        // A full-screen ad stays in Showing past its length and leaves only through closeShowing.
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
  // Due entries leave pending_ before any listener runs, because a listener that calls show or
  // closeShowing appends to pending_.
  std::vector<Pending> due;
  std::erase_if(pending_, [&](Pending& p) {
    // An entry queued in frame 10 is kept during frame 10 and can go out in frame 11.
    if (p.frame >= frame) return false;
    due.push_back(std::move(p));
    return true;
  });
  for (const Pending& p : due) {
    switch (p.kind) {
      case Pending::Kind::Ready:
        note("OnAdsReady", {{"placement", p.text}});
        break;
      case Pending::Kind::Error:
        note("OnAdsDidError", {{"message", p.text}});
        break;
      case Pending::Kind::Start:
        note("OnAdsDidStart", {{"placement", p.text}});
        break;
      case Pending::Kind::Finish:
        note("OnAdsDidFinish",
             {{"placement", p.text}, {"result", std::string(toString(p.result))}});
        break;
    }
    // A copy: a listener may add or remove listeners; removed ones hear nothing more.
    const std::vector<AdListener*> listeners = listeners_;
    for (AdListener* l : listeners) {
      // Compares pointer values only, so a listener removed and deleted by an earlier one is not
      // touched. The copy is taken per event, so a listener added now hears the next event of this
      // delivery.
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
