/*
 * Turns the release event into a moving average. The handler is bound by name while the component
 * is enabled; each call shifts the current time into the previous one, appends the gap between
 * them and publishes the new mean.
 */
#include "game/match/StatsCalculator.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"

#include <numeric>

void StatsCalculator::onEnable() {
  OnSlingReleased.Register(this, "SlingReleased");
}

void StatsCalculator::onDisable() {
  OnSlingReleased.Unregister();
}

void StatsCalculator::SlingReleased(const Objs&) {
  prevSlingReleaseTime = currentSlingReleaseTime;
  currentSlingReleaseTime = static_cast<float>(engine::time().time);
  if (!released_) {
    released_ = true;
    return;
  }
  if (SlingReleaseList.size() >= kWindow) {
    // Leaves the newest three so that the push below makes four: of 1, 2, 3, 4 the 1 goes.
    // Counting from the end also cuts a list that came in longer than the window.
    SlingReleaseList.erase(SlingReleaseList.begin(),
                           SlingReleaseList.end() - static_cast<std::ptrdiff_t>(kWindow - 1));
  }
  SlingReleaseList.push_back(currentSlingReleaseTime - prevSlingReleaseTime);
  slingReleaseAvg = std::accumulate(SlingReleaseList.begin(), SlingReleaseList.end(), 0.f) /
                    static_cast<float>(SlingReleaseList.size());
  if (statsHolder) statsHolder->pgAvgTimeBetweenLaunches = slingReleaseAvg;
}

void StatsCalculator::reflect(engine::TypeRegistry& r) {
  using Self = StatsCalculator;
  r.type<Self, engine::Component>("StatsCalculator")
      .field<&Self::statsHolder>("statsHolder")
      .field<&Self::OnSlingReleased>("OnSlingReleased")
      .field<&Self::prevSlingReleaseTime>("prevSlingReleaseTime")
      .field<&Self::currentSlingReleaseTime>("currentSlingReleaseTime")
      .field<&Self::SlingReleaseList>("SlingReleaseList")
      .field<&Self::slingReleaseAvg>("slingReleaseAvg")
      .handler<&Self::SlingReleased>("SlingReleased");
}
