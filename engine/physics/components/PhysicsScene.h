// The physics world of one scene and the components registered in it. Each step it teleports
// bodies whose transforms were moved, steps the world, writes body poses back to transforms and
// hands the trigger and collision notices to the components of both objects.
#pragma once

#include "engine/physics/PhysicsSceneBase.h"
#include "engine/physics/PhysicsWorld.h"

#include <vector>

namespace engine {

class Collider;
class ConfigurableJoint;
class Rigidbody;

class PhysicsScene : public PhysicsSceneBase<PhysicsScene, Rigidbody, Collider> {
 public:
  explicit PhysicsScene(const physics::WorldSettings& settings, const physics::LayerMatrix& layers);
  ~PhysicsScene() override;

  // The physics of `scene`, made on first use.
  static PhysicsScene& of(Scene& scene);

  physics::PhysicsWorld& world() { return world_; }
  // Stepped by the frame's physics steps; a scene that steps by hand sets this false.
  bool autoSimulate = true;
  // Answers the queries made across the loaded scenes (ray casts); a private world, such as a
  // preview's, sets this false.
  bool inSceneQueries = true;

  // One step of `dt` seconds with notices.
  void simulate(float dt);

  using PhysicsSceneBase::add;
  using PhysicsSceneBase::remove;
  void add(ConfigurableJoint& joint);
  void remove(ConfigurableJoint& joint);
  void rebuildJoint(ConfigurableJoint& joint);

  // The collider component a world collider belongs to (null once it is gone).
  static Collider* colliderOf(physics::UserData data);

 private:
  friend PhysicsSceneBase;
  void createWorldBody(Rigidbody& b);
  void attach(Collider& c);
  void detach(Collider& c);
  void bodiesChanged();
  void syncIn();
  void syncOut();
  void deliver();

  physics::PhysicsWorld world_;
  std::vector<ConfigurableJoint*> joints_;
};

}  // namespace engine
