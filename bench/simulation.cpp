// A frame of the content board while the player holds a puck pulled back and moves it a little
// every frame, with the aim preview on and off: the difference is the preview's cost per frame.
#include "app/RunFolder.h"
#include "bench/BoardScene.h"
#include "engine/core/AssetDatabase.h"
#include "game/core/Variables.h"
#include "game/match/SOR_SelectedPuckData.h"
#include "game/simulation/PuckTrajectory.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

void BoardFrameWhileAiming(benchmark::State& state) {
  // A fresh data folder: the user's saved choices (such as the preview switched off) must not
  // decide what is measured, and nothing is written over them.
  RunFolder data("");
  bench::Board b;
  b.runtime->screen().presented = true;  // as in a window: headless runs draw no preview
  auto* preview = b.scene->find("AimPreview")->getComponent<Tamsel::Simulation::PuckTrajectory>();
  preview->onByDefault = state.range(0) != 0;
  auto& assets = b.runtime->assets();
  Transform& puck = b.pucks[1]->transform();
  b.pucks[1]->setKinematic(true);
  assets.get<SOR_SelectedPuckData>("match/SelectedUserPuck")->selectedPuck = &puck;
  assets.get<Kestrune::Attributes::Vector3Variable>("match/PlayerShotDirection")->Value = {0.1f, 0,
                                                                                           -1};
  int frame = 0;
  for (auto _ : state) {
    puck.setPosition({0.02f * static_cast<float>(frame++ % 20) - 0.2f, 0.07f, -3.f});
    b.runtime->frame(1.f / 60.f);
  }
  state.counters["dots"] = static_cast<double>(preview->dots().size());
}
BENCHMARK(BoardFrameWhileAiming)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
