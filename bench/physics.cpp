// Physics step and ray cast on the game board: PhysicsWorld against the same scene in bare
// Bullet (engine/physics/BulletBaseline.h), in one run so the two figures compare directly.
//
// The board: a static floor, four border walls, a middle wall with a narrow gap, a trigger
// zone over each half and ten cylinder pucks (diameter 0.45) kept moving by a kick every
// second, so they never settle. The wrapper's step includes building its notices and the
// caller reading them. BM_StepInterleaved steps both in one loop and reports their ratio.
// First argument 0: pucks free to tip, 1: tilt frozen (x and z rotation);
// second argument: WorldSettings::perturbedContacts off (0) or on (1, the default).
#include "engine/physics/BulletBaseline.h"
#include "engine/physics/PhysicsWorld.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

// Counts the program's operator new calls, to show that a steady-state step allocates nothing
// on the wrapper's side (Bullet's own allocations go through malloc and are not counted).
std::atomic<long long> gAllocations{0};

// GCC pairs the replaced operators with malloc/free itself and warns about the pairing it
// invented; the pairing here is consistent.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using namespace engine;
using namespace engine::physics;

constexpr float kDt = 1.f / 60.f;
constexpr int kPucks = 10;
constexpr int kKickEvery = 60;

// Bullet multiplies friction and bounciness; the wrapper is told to do the same so both run
// the same physics (the wrapper's own default averages).
constexpr PhysicsMaterial kMaterial{0.6f, 0.2f, CombineRule::Multiply, CombineRule::Multiply};

std::vector<BaselineItem> boardItems(bool flatPucks) {
  std::vector<BaselineItem> items;
  auto fixed = [&](Vec3 center, Vec3 size, bool trigger = false) {
    BaselineItem item;
    item.material = kMaterial;
    item.shape = Shape::box(size);
    item.pose.position = center;
    item.trigger = trigger;
    items.push_back(item);
  };
  fixed({0, -0.5f, 0}, {5, 1, 9});               // floor, top at y = 0
  fixed({-2.6f, 0.25f, 0}, {0.2f, 0.5f, 9});     // left border
  fixed({2.6f, 0.25f, 0}, {0.2f, 0.5f, 9});      // right border
  fixed({0, 0.25f, -4.6f}, {5.4f, 0.5f, 0.2f});  // near end
  fixed({0, 0.25f, 4.6f}, {5.4f, 0.5f, 0.2f});   // far end
  fixed({-1.4f, 0.25f, 0}, {2.2f, 0.5f, 0.2f});  // middle wall, gap x in -0.3..0.3
  fixed({1.4f, 0.25f, 0}, {2.2f, 0.5f, 0.2f});
  fixed({0, 0.25f, -2.25f}, {5, 0.5f, 4.5f}, true);  // near zone
  fixed({0, 0.25f, 2.25f}, {5, 0.5f, 4.5f}, true);   // far zone
  for (int i = 0; i < kPucks; ++i) {
    BaselineItem puck;
    puck.material = kMaterial;
    puck.shape = Shape::cylinder(0.225f, 0.08f);
    puck.pose.position = {-2.f + 0.45f * (i % 5) * 2, 0.04f, i < 5 ? -2.5f : 2.5f};
    puck.mass = 1;
    puck.drag = 0.5f;
    if (flatPucks) puck.freezeRotation = {true, false, true};
    items.push_back(puck);
  }
  return items;
}

Vec3 kick(int round, int puck) {
  float a = 0.7f * round + 1.3f * puck;
  return {3 * std::sin(a), 0, 4 * std::cos(a)};
}

WorldSettings settingsOf(const benchmark::State& state) {
  WorldSettings settings;
  settings.perturbedContacts = state.range(1) != 0;
  return settings;
}

struct WrapperBoard {
  WrapperBoard(const std::vector<BaselineItem>& items, const WorldSettings& settings)
      : world(settings) {
    for (const BaselineItem& item : items) {
      ColliderDef collider;
      collider.shape = item.shape;
      collider.isTrigger = item.trigger;
      collider.material = item.material;
      if (item.mass <= 0) {
        collider.pose = item.pose;
        world.createCollider(collider);
        continue;
      }
      BodyDef body;
      body.pose = item.pose;
      body.mass = item.mass;
      body.drag = item.drag;
      body.angularDrag = item.angularDrag;
      body.freezeRotation = item.freezeRotation;
      collider.layer = 9;
      BodyId id = world.createBody(body);
      world.createCollider(collider, id);
      pucks.push_back(id);
    }
  }
  PhysicsWorld world;
  std::vector<BodyId> pucks;
};

void BM_StepWrapper(benchmark::State& state) {
  WrapperBoard board(boardItems(state.range(0) != 0), settingsOf(state));
  int step = 0;
  std::size_t notices = 0;
  // Warm up so containers reach their working size, then count allocations while measuring.
  for (; step < 2 * kKickEvery; ++step)
    board.world.step(kDt);
  const long long allocationsBefore = gAllocations.load();
  for (auto _ : state) {
    if (step % kKickEvery == 0)
      for (int i = 0; i < kPucks; ++i)
        board.world.setVelocity(board.pucks[i], kick(step / kKickEvery, i));
    board.world.step(kDt);
    for (const Notice& n : board.world.notices())
      notices += n.pointCount + 1;
    ++step;
  }
  benchmark::DoNotOptimize(notices);
  state.counters["allocations/step"] =
      benchmark::Counter(static_cast<double>(gAllocations.load() - allocationsBefore) /
                         static_cast<double>(state.iterations()));
  state.counters["notices/step"] =
      benchmark::Counter(static_cast<double>(board.world.notices().size()));
}
BENCHMARK(BM_StepWrapper)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMicrosecond);

void BM_StepBareBullet(benchmark::State& state) {
  std::vector<BaselineItem> items = boardItems(state.range(0) != 0);
  BulletBaseline bare(settingsOf(state), items);
  const std::size_t firstPuck = items.size() - kPucks;
  int step = 0;
  for (; step < 2 * kKickEvery; ++step)
    bare.step(kDt);
  for (auto _ : state) {
    if (step % kKickEvery == 0)
      for (int i = 0; i < kPucks; ++i)
        bare.setVelocity(firstPuck + i, kick(step / kKickEvery, i));
    bare.step(kDt);
    ++step;
  }
  benchmark::DoNotOptimize(bare.pose(firstPuck));
}
BENCHMARK(BM_StepBareBullet)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMicrosecond);

// Both worlds stepped alternately in one loop, each step timed on its own: load on the machine
// hits both alike, so the ratio holds even when the separate figures above wander.
void BM_StepInterleaved(benchmark::State& state) {
  std::vector<BaselineItem> items = boardItems(state.range(0) != 0);
  WrapperBoard board(items, settingsOf(state));
  BulletBaseline bare(settingsOf(state), items);
  const std::size_t firstPuck = items.size() - kPucks;
  using Clock = std::chrono::steady_clock;
  double wrapperTime = 0, bareTime = 0;
  std::size_t notices = 0;
  int step = 0;
  for (auto _ : state) {
    if (step % kKickEvery == 0) {
      for (int i = 0; i < kPucks; ++i) {
        board.world.setVelocity(board.pucks[i], kick(step / kKickEvery, i));
        bare.setVelocity(firstPuck + i, kick(step / kKickEvery, i));
      }
    }
    auto t0 = Clock::now();
    board.world.step(kDt);
    for (const Notice& n : board.world.notices())
      notices += n.pointCount + 1;
    auto t1 = Clock::now();
    bare.step(kDt);
    auto t2 = Clock::now();
    wrapperTime += std::chrono::duration<double, std::micro>(t1 - t0).count();
    bareTime += std::chrono::duration<double, std::micro>(t2 - t1).count();
    ++step;
  }
  benchmark::DoNotOptimize(notices);
  const double steps = static_cast<double>(state.iterations());
  state.counters["wrapper_us"] = wrapperTime / steps;
  state.counters["bare_us"] = bareTime / steps;
  state.counters["ratio"] = bareTime > 0 ? wrapperTime / bareTime : 0;
}
BENCHMARK(BM_StepInterleaved)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMicrosecond);

// Rays like a touch on the board: from above, down through a spread of board points.
Vec3 rayTarget(int i) {
  return {-2.3f + 0.37f * (i % 13), 0, -4.2f + 0.61f * (i % 14)};
}

void BM_RaycastWrapper(benchmark::State& state) {
  WrapperBoard board(boardItems(false), {});
  for (int s = 0; s < 30; ++s)
    board.world.step(kDt);
  RaycastQuery query;
  query.origin = {0, 8, -7};
  query.maxDistance = 100;
  int i = 0;
  for (auto _ : state) {
    query.direction = rayTarget(i++) - query.origin;
    benchmark::DoNotOptimize(board.world.raycast(query));
  }
}
BENCHMARK(BM_RaycastWrapper)->Unit(benchmark::kNanosecond);

void BM_RaycastBareBullet(benchmark::State& state) {
  std::vector<BaselineItem> items = boardItems(false);
  BulletBaseline bare({}, items);
  for (int s = 0; s < 30; ++s)
    bare.step(kDt);
  const Vec3 origin{0, 8, -7};
  int i = 0;
  for (auto _ : state) {
    Vec3 d = (rayTarget(i++) - origin).normalized();
    benchmark::DoNotOptimize(bare.raycast(origin, origin + d * 100));
  }
}
BENCHMARK(BM_RaycastBareBullet)->Unit(benchmark::kNanosecond);

}  // namespace
