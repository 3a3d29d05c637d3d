// One physics step of the content board with ten moving pucks, through the whole component layer
// (transform sync, notices to components), next to a bare Bullet world holding the same bodies.
#include "engine/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BulletBaseline.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/PhysicsScene.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/GameTypes.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

struct Board {
  Board() {
    registerGameTypes(registry());
    runtime = std::make_unique<Runtime>(RuntimeSettings{GAPSHOT_CONTENT_DIR});
    installSubsystems(*runtime);
    auto s = runtime->scenes().load("Board");
    if (!s) std::abort();
    scene = s.value();
    runtime->frame(1.f / 60.f);
    for (int i = 0; i < 10; ++i)
      pucks.push_back(scene->find("Puck" + std::to_string(i))->getComponent<Rigidbody>());
  }
  // Keeps every puck sliding: a fresh push every second of simulated time.
  void kick(int step) {
    if (step % 60 != 0) return;
    for (std::size_t i = 0; i < pucks.size(); ++i) {
      float a = float(step / 60 + i) * 2.39996f;
      pucks[i]->setVelocity({3.f * std::cos(a), 0, 3.f * std::sin(a)});
    }
  }
  std::unique_ptr<Runtime> runtime;
  Scene* scene;
  std::vector<Rigidbody*> pucks;
};

// The same bodies, read off the loaded scene's colliders.
std::vector<physics::BaselineItem> baselineOf(Board& b) {
  std::vector<physics::BaselineItem> items;
  std::vector<Collider*> colliders;
  b.scene->collect(colliders);
  physics::PhysicsWorld& w = PhysicsScene::of(*b.scene).world();
  (void)w;
  for (Collider* c : colliders) {
    physics::BaselineItem item;
    item.shape = c->shape();
    item.pose = {c->transform().position(), c->transform().rotation()};
    item.trigger = c->isTrigger;
    if (Rigidbody* body = c->attachedRigidbody()) {
      item.mass = body->mass;
      item.drag = body->drag;
      item.angularDrag = body->angularDrag;
      item.freezeRotation = {body->freezeRotationX, body->freezeRotationY, body->freezeRotationZ};
    }
    if (const PhysicsMaterialAsset* m = c->material.get())
      item.material = {m->friction, m->bounciness, m->frictionCombine, m->bounceCombine};
    items.push_back(item);
  }
  return items;
}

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
  physics::BulletBaseline bare(Physics::current().worldSettings(), items);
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
