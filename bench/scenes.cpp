// Loading an arena stage through the scene controller, as the map loader asks for it: the
// request, the frames until the engine's load completes, and the unload.
#include "engine/Engine.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "game/GameTypes.h"
#include "game/core/EventObject.h"

#include <benchmark/benchmark.h>

namespace {

void StageLoadThroughSceneController(benchmark::State& state) {
  registerGameTypes(engine::registry());
  engine::Runtime rt(engine::RuntimeSettings{GAPSHOT_CONTENT_DIR});
  engine::installSubsystems(rt);
  if (!rt.scenes().load("App")) std::abort();
  for (int i = 0; i < 120 && !rt.scenes().find("Menu"); ++i)
    rt.frame(1.f / 60.f);
  auto* load = rt.assets().get<Tamsel::Events::EventObject>("events/app/OnLoadSceneAsync");
  auto* unload = rt.assets().get<Tamsel::Events::EventObject>("events/app/OnUnloadSceneAsync");
  const std::string stage = "Game/Versus/Arena1";
  int frames = 0;
  for (auto _ : state) {
    load->Invoke(Objs{stage, std::int32_t{1}, std::string(), std::int32_t{0}});
    while (!rt.scenes().find(stage)) {
      rt.frame(1.f / 60.f);
      ++frames;
    }
    unload->Invoke(Objs{stage});
    while (rt.scenes().find(stage))
      rt.frame(1.f / 60.f);
  }
  state.counters["frames_to_load"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(StageLoadThroughSceneController)->Unit(benchmark::kMillisecond);
