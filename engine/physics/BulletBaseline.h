// Benchmark hook: a scene built straight in Bullet with the settings PhysicsWorld gives Bullet
// (same shapes, collision configuration, solver, sleeping, damping, and the layer matrix as
// Bullet's own group and mask filter), but none of its bookkeeping: no handles, no notices, no
// drives, no pending forces. The
// physics benchmark prices PhysicsWorld against it. Not for game code.
//
// It lives here rather than in bench/ because Bullet is private to the engine library.
#pragma once

#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstddef>
#include <memory>
#include <span>

namespace engine::physics {

struct BaselineItem {
  Shape shape;
  Pose pose;
  float mass = 0;  // 0: static
  int layer = 0;
  bool trigger = false;
  PhysicsMaterial material;
  float drag = 0, angularDrag = 0.05f;
  AxisFlags freezePosition;
  AxisFlags freezeRotation;
  bool continuousCollision = false;
  bool allowSleep = true;
};

class BulletBaseline {
 public:
  BulletBaseline(const WorldSettings& settings, std::span<const BaselineItem> items,
                 const LayerMatrix& layers = {});
  ~BulletBaseline();
  BulletBaseline(const BulletBaseline&) = delete;
  BulletBaseline& operator=(const BulletBaseline&) = delete;

  void step(float dt);
  // Items are numbered in the order given; only dynamic ones move.
  void setVelocity(std::size_t item, Vec3 velocity);
  Pose pose(std::size_t item) const;
  // Whether the segment hits anything, with Bullet's own closest-hit callback.
  bool raycast(Vec3 from, Vec3 to) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
