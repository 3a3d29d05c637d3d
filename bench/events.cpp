// Raising a named event against a plain loop over std::function doing the same work, joining a
// RegisterEvent, and loading a content scene of 1,000 objects.
#include "bench/Median.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/core/EventController.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace {

using namespace Tamsel::Events;

class Counter : public engine::Component {
 public:
  std::int64_t count = 0;
  void Count(const Objs& objs) { count += static_cast<std::int64_t>(objs.size()); }
};

struct World {
  World() {
    registerGameTypes(engine::registry());
    engine::registry()
        .type<Counter, engine::Component>("Bench.Counter")
        .handler<&Counter::Count>("Count");
    runtime = std::make_unique<engine::Runtime>(engine::RuntimeSettings{GAPSHOT_CONTENT_DIR});
    scene = &runtime->scenes().create("bench");
  }
  std::unique_ptr<engine::Runtime> runtime;
  engine::Scene* scene;
};

void RaiseEventObject(benchmark::State& state) {
  World w;
  auto& e = w.runtime->assets().create<EventObject>("e");
  std::vector<Counter*> counters;
  for (int i = 0; i < state.range(0); ++i) {
    auto& c = w.scene->createObject("c").addComponent<Counter>();
    EventController::EventLinker(&c, &e, "OnResponse", "Count");
    counters.push_back(&c);
  }
  const Objs objs{1, 2.5f};
  for (auto _ : state)
    e.Invoke(objs);
  benchmark::DoNotOptimize(counters[0]->count);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void RaisePlainLoop(benchmark::State& state) {
  World w;
  std::vector<Counter*> counters;
  std::vector<std::function<void(const Objs&)>> handlers;
  for (int i = 0; i < state.range(0); ++i) {
    auto& c = w.scene->createObject("c").addComponent<Counter>();
    counters.push_back(&c);
    handlers.emplace_back([&c](const Objs& objs) { c.Count(objs); });
  }
  const Objs objs{1, 2.5f};
  for (auto _ : state) {
    for (auto& h : handlers)
      h(objs);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(counters[0]->count);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void RegisterEightEntries(benchmark::State& state) {
  World w;
  auto& c = w.scene->createObject("c").addComponent<Counter>();
  RegisterEvent reg;
  for (int i = 0; i < 8; ++i) {
    auto& e = w.runtime->assets().create<EventObject>("e" + std::to_string(i));
    EventData d;
    d.speaker = &e;
    d.eventName = "OnResponse";
    d.dataType = i % 2 ? DataType::Int : DataType::RuntimeData;
    reg.list.push_back(d);
  }
  for (auto _ : state) {
    reg.Register(&c, "Count");
    reg.Unregister();
  }
  state.SetItemsProcessed(state.iterations() * 8);
}

long minorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// A content folder holding one scene of `objects` objects, each linked to the next.
std::string writeBigScene(int objects) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("gapshot-bench-content-" + std::to_string(objects));
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "assets");
  std::ofstream(dir / "assets/counter.json")
      << R"({"class": "Tamsel.IntObject", "fields": {"value": 1}})";
  std::ofstream scene(dir / "scenes/Big.json");
  scene << R"({"objects": [)";
  for (int i = 0; i < objects; ++i) {
    scene << (i ? "," : "") << R"({"id": "o)" << i << R"(", "name": "Object )" << i
          << R"(", "position": [)" << i % 10 << ", 0, " << i / 10 << R"(], "components": [
            {"class": "Kestrune.Events.GameEventListener", "fields": {"Response": {"calls": [
              {"target": "#o)"
          << (i + 1) % objects << R"(", "operation": "SetActive"}]}}},
            {"class": "Tamsel.Events.EventListener", "fields": {"events": {"list": [
              {"speaker": "asset:counter", "eventName": "x", "dataType": "Int", "intValue": 3}]}}}]})";
  }
  scene << "]}";
  return dir.string();
}

// Loads the big scene of `dir` into a fresh runtime (built and torn down untimed) and returns the
// seconds of the load alone; `faults` gains the minor page faults of the load.
double timeOneLoad(benchmark::State& state, const std::string& dir, long& faults) {
  auto runtime = std::make_unique<engine::Runtime>(engine::RuntimeSettings{dir});
  const long before = minorFaults();
  const auto start = std::chrono::steady_clock::now();
  auto s = runtime->scenes().load("Big", engine::LoadMode::Single);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  faults += minorFaults() - before;
  if (!s) state.SkipWithError(s.error().c_str());
  return seconds;
}

// A scene of N objects loaded into a fresh runtime each time. The faults counter gives the minor
// page faults of a load (fresh pages from the kernel).
void LoadScene(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const std::string dir = writeBigScene(objects);
  registerGameTypes(engine::registry());
  long faults = 0;
  for (auto _ : state)
    state.SetIterationTime(timeOneLoad(state, dir, faults));
  state.SetItemsProcessed(state.iterations() * objects);
  state.counters["faults"] =
      benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
}

// Loads of N and of 10N objects taken in turn, so both sizes see the same machine: the growth
// counters are the ratio of their medians and of their fastest loads. Linear growth is 10.
void LoadSceneGrowth(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const std::string small = writeBigScene(objects), big = writeBigScene(10 * objects);
  registerGameTypes(engine::registry());
  std::vector<double> smallTimes, bigTimes;
  long faults = 0;
  for (auto _ : state) {
    smallTimes.push_back(timeOneLoad(state, small, faults));
    bigTimes.push_back(timeOneLoad(state, big, faults));
    state.SetIterationTime(smallTimes.back() + bigTimes.back());
  }
  state.counters["growth"] = bench::median(bigTimes) / bench::median(smallTimes);
  state.counters["growthFastest"] = *std::min_element(bigTimes.begin(), bigTimes.end()) /
                                    *std::min_element(smallTimes.begin(), smallTimes.end());
}

}  // namespace

BENCHMARK(RaiseEventObject)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(RaisePlainLoop)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(RegisterEightEntries);
BENCHMARK(LoadScene)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LoadSceneGrowth)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
