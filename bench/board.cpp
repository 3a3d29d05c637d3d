// One physics step of the content board with ten moving pucks, through the whole component layer
// (transform sync, notices to components), next to a bare Bullet world holding the same bodies.
#include "bench/BoardScene.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;
using bench::baselineOf;
using bench::Board;

void BoardStepThroughComponents(benchmark::State& state) {
  Board b;
  PhysicsScene& physics = PhysicsScene::of(*b.scene);
  int step = 0;
  for (auto _ : state) {
    b.kick(step++);
    physics.simulate(1.f / 60.f);
  }
}

void BoardStepBareBullet(benchmark::State& state) {
  Board b;
  auto items = baselineOf(b);
  physics::BulletBaseline bare(Physics::current().worldSettings(), items,
                               Physics::current().layers());
  std::vector<std::size_t> dynamic;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].mass > 0) dynamic.push_back(i);
  }
  int step = 0;
  for (auto _ : state) {
    if (step % 60 == 0) {
      for (std::size_t i = 0; i < dynamic.size(); ++i) {
        float a = float(step / 60 + i) * 2.39996f;
        bare.setVelocity(dynamic[i], {3.f * std::cos(a), 0, 3.f * std::sin(a)});
      }
    }
    ++step;
    bare.step(1.f / 60.f);
  }
}

void BoardRaycast(benchmark::State& state) {
  Board b;
  int i = 0;
  for (auto _ : state) {
    float x = float(i++ % 40) * 0.1f - 2.f;
    auto hit = Physics::raycast({x, 5, -2}, {0, -1, 0.2f}, 20.f, 1u << 9 | 1u);
    benchmark::DoNotOptimize(hit);
  }
}

}  // namespace

BENCHMARK(BoardStepThroughComponents)->Unit(benchmark::kMicrosecond);
BENCHMARK(BoardStepBareBullet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BoardRaycast);
