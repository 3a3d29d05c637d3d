// Full matches played headless by the scripted player, priced in simulated seconds per wall
// second, next to a bare Bullet world holding the board's bodies and stepping for the same
// simulated time with the same rate of shots.
#include "app/Sim.h"
#include "bench/BoardScene.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Steps the bare world as many physics steps as the match had, firing a puck towards the other
// half as often as the match's players did.
double bareWorldSeconds(const std::vector<engine::physics::BaselineItem>& items, double gameSeconds,
                        int shots) {
  engine::physics::WorldSettings settings = engine::Physics::current().worldSettings();
  engine::physics::BulletBaseline bare(settings, items);
  std::vector<std::size_t> dynamic;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].mass > 0) dynamic.push_back(i);
  }
  const int steps = static_cast<int>(gameSeconds * 60);
  const int every = shots > 0 ? std::max(1, steps / shots) : steps + 1;
  std::mt19937 random(1);
  const auto start = Clock::now();
  for (int s = 0; s < steps; ++s) {
    if (s % every == 0 && !dynamic.empty()) {
      const std::size_t puck = dynamic[random() % dynamic.size()];
      const float side = bare.pose(puck).position.z < 0 ? 1.f : -1.f;
      bare.setVelocity(puck, {0.5f - float(random() % 100) / 100.f, 0, 25.f * side});
    }
    bare.step(1.f / 60.f);
  }
  return secondsSince(start);
}

void MatchAgainstBareWorld(benchmark::State& state) {
  std::vector<engine::physics::BaselineItem> items;
  {
    bench::Board board;  // one runtime at a time: the board's goes before the match's
    items = bench::baselineOf(board);
  }
  Options options;
  options.contentDir = GAPSHOT_CONTENT_DIR;
  SimSettings sim;
  sim.progress = false;
  double simulated = 0, matchWall = 0, bareWall = 0;
  for (auto _ : state) {
    std::string error;
    const auto start = Clock::now();
    const nlohmann::json summary = simulate(options, sim, error);
    const double wall = secondsSince(start);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.SetIterationTime(wall);
    simulated += summary["simulatedSeconds"].get<double>();
    matchWall += wall;
    const int shots = summary["playerShots"].get<int>() + summary["aiShots"].get<int>();
    {
      bench::Board board;  // a runtime for the physics settings the bare world copies
      bareWall += bareWorldSeconds(items, summary["gameSeconds"].get<double>(), shots);
    }
  }
  state.counters["simulatedSecondsPerWallSecond"] = simulated / std::max(matchWall, 1e-9);
  state.counters["costOverBareWorld"] = matchWall / std::max(bareWall, 1e-9);
}

}  // namespace

BENCHMARK(MatchAgainstBareWorld)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
