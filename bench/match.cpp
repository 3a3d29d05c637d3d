// Full matches played headless by the scripted player, priced in simulated seconds per wall
// second, next to a bare Bullet world holding the board's bodies and stepping for the same
// simulated time with the same rate of shots.
#include "app/Sim.h"
#include "bench/BoardScene.h"
#include "bench/Median.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Steps the bare world as many physics steps as the match had, keeping every puck sliding as the
// board benchmark does: a fresh push for each puck every second of simulated time.
double bareWorldSeconds(const engine::physics::WorldSettings& settings,
                        const engine::physics::LayerMatrix& layers,
                        const std::vector<engine::physics::BaselineItem>& items,
                        double gameSeconds) {
  engine::physics::BulletBaseline bare(settings, items, layers);
  std::vector<std::size_t> dynamic;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].mass > 0) dynamic.push_back(i);
  }
  const int steps = static_cast<int>(gameSeconds * 60);
  const auto start = Clock::now();
  for (int s = 0; s < steps; ++s) {
    if (s % 60 == 0) {
      for (std::size_t i = 0; i < dynamic.size(); ++i) {
        const float a = float(s / 60 + i) * 2.39996f;
        bare.setVelocity(dynamic[i], {3.f * std::cos(a), 0, 3.f * std::sin(a)});
      }
    }
    bare.step(1.f / 60.f);
  }
  return secondsSince(start);
}

// Wall seconds of start-up alone: the application loaded up to its menu, no match.
double startUpSeconds(const Options& options) {
  SimSettings none;
  none.matches = 0;
  none.progress = false;
  std::string error;
  const auto start = Clock::now();
  simulate(options, none, error);
  return secondsSince(start);
}

void MatchAgainstBareWorld(benchmark::State& state) {
  std::vector<engine::physics::BaselineItem> items;
  engine::physics::WorldSettings settings;
  engine::physics::LayerMatrix layers;
  {
    bench::Board board;  // one runtime at a time: the board's goes before the match's
    items = bench::baselineOf(board);
    settings = engine::Physics::current().worldSettings();
    layers = engine::Physics::current().layers();
  }
  Options options;
  options.contentDir = GAPSHOT_CONTENT_DIR;
  SimSettings sim;
  sim.matches = 3;
  sim.progress = false;
  double simulated = 0, matchWall = 0;
  std::vector<double> matchTimes, bareTimes, ratios;
  for (auto _ : state) {
    std::string error;
    const double startUp = startUpSeconds(options);
    const auto start = Clock::now();
    const nlohmann::json summary = simulate(options, sim, error);
    const double wall = std::max(secondsSince(start) - startUp, 1e-9);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.SetIterationTime(wall);
    simulated += summary["simulatedSeconds"].get<double>();
    matchWall += wall;
    const double bare = std::max(
        bareWorldSeconds(settings, layers, items, summary["gameSeconds"].get<double>()), 1e-9);
    matchTimes.push_back(wall);
    bareTimes.push_back(bare);
    ratios.push_back(wall / bare);
  }
  if (ratios.empty()) return;
  // Matches, from the start-game request through their rounds back to the menu; start-up
  // excluded. Each match run is priced against the bare world run right after it, so both see
  // the same machine: the median of those ratios, and the fastest match against the fastest bare
  // run.
  state.counters["simulatedSecondsPerWallSecond"] = simulated / matchWall;
  state.counters["costOverBareWorld"] = bench::median(ratios);
  state.counters["costOverBareWorldFastest"] =
      *std::min_element(matchTimes.begin(), matchTimes.end()) /
      *std::min_element(bareTimes.begin(), bareTimes.end());
}

}  // namespace

BENCHMARK(MatchAgainstBareWorld)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
