// The 2D physics world of one scene and the 2D components registered in it. Each step it
// teleports bodies whose transforms were moved, steps the world, writes body poses back to
// transforms and hands the trigger and collision notices to the components of both objects
// (onTriggerEnter2D/Exit2D, onCollisionEnter2D/Exit2D).
#pragma once

#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsSceneBase.h"
#include "engine/physics/PhysicsWorld2D.h"

#include <vector>

namespace engine {

class Collider2D;
class Rigidbody2D;
struct Collision2D;

class PhysicsScene2D : public PhysicsSceneBase<PhysicsScene2D, Rigidbody2D, Collider2D> {
 public:
  explicit PhysicsScene2D(const physics::LayerMatrix& layers, Vec2 gravity = {0, -9.81f});
  ~PhysicsScene2D() override;

  // The 2D physics of `scene`, made on first use with the project's layer matrix.
  static PhysicsScene2D& of(Scene& scene);

  physics::PhysicsWorld2D& world() { return world_; }
  // Stepped by the frame's physics steps; a scene that steps by hand sets this false.
  bool autoSimulate = true;

  // One step of `dt` seconds with notices.
  void simulate(float dt);

  // The mass Box2D gives a dynamic body: density times area over its colliders (1 with none).
  float massOf(const Rigidbody2D& body) const;

  // The collider component a world collider belongs to (null once it is gone).
  static Collider2D* colliderOf(physics::UserData data);
  // The turn about z of a rotation, in radians (its x axis projected onto the x-y plane).
  static float angleOf(Quat rotation);

 private:
  friend PhysicsSceneBase;
  void createWorldBody(Rigidbody2D& b);
  void attach(Collider2D& c);
  void detach(Collider2D& c);
  void bodiesChanged() {}
  void syncIn();
  void syncOut();
  void deliver();
  static Collision2D collisionFor(Collider2D& receiver, Collider2D& other,
                                  const physics::Notice2D& n, bool receiverIsA);

  physics::PhysicsWorld2D world_;
};

}  // namespace engine
