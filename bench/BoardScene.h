// The content board loaded through the whole runtime, and the same bodies read off its colliders
// for a bare Bullet world: the pair the physics benchmarks compare.
#pragma once

#include "engine/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BulletBaseline.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/PhysicsScene.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/GameTypes.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace bench {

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
inline std::vector<physics::BaselineItem> baselineOf(Board& b) {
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
    item.layer = c->sceneObject().layer();
    if (Rigidbody* body = c->attachedRigidbody()) {
      item.mass = body->mass;
      item.drag = body->drag;
      item.angularDrag = body->angularDrag;
      item.freezePosition = {body->freezePositionX, body->freezePositionY, body->freezePositionZ};
      item.freezeRotation = {body->freezeRotationX, body->freezeRotationY, body->freezeRotationZ};
      item.continuousCollision = body->continuousCollision;
    }
    if (const PhysicsMaterialAsset* m = c->material.get())
      item.material = {m->friction, m->bounciness, m->frictionCombine, m->bounceCombine};
    items.push_back(item);
  }
  return items;
}

}  // namespace bench
