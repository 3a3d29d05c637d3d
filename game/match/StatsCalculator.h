#pragma once

#include "engine/core/Component.h"
#include "game/core/RegisterEvent.h"
#include "game/match/SOR_StatsHolder.h"

#include <vector>

// Measures the time between sling releases into statsHolder.pgAvgTimeBetweenLaunches: the mean
// of the last few intervals, so the value follows the current pace of play.
class StatsCalculator : public engine::Component {
 public:
  static constexpr std::size_t kWindow = 4;  // intervals kept

  engine::Ref<SOR_StatsHolder> statsHolder;
  Tamsel::Events::RegisterEvent OnSlingReleased;
  float prevSlingReleaseTime = 0;
  float currentSlingReleaseTime = 0;
  std::vector<float> SlingReleaseList;  // recent intervals, oldest first
  float slingReleaseAvg = 0;

  void onEnable() override;
  void onDisable() override;

  // The first release only records its time; each later one records an interval.
  void SlingReleased(const Objs& objs);

  static void reflect(engine::TypeRegistry& r);

 private:
  bool released_ = false;  // a first release was seen (its time may well be 0)
};
