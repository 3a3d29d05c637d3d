// What the 3D and 2D physics scenes keep alike: the body and collider components registered in
// the scene's world, which collider hangs on which body, and the colliders of an object's tree
// attached again when a body comes or goes there. The scene (`Derived`) makes the world's parts:
//   void createWorldBody(Body&);  // the body's world body from its component
//   void attach(Collider&);       // its world collider, on its attached body when that is here
//   void detach(Collider&);       // frees the world collider and forgets the body
//   void bodiesChanged();         // after a body came or went
// and offers world() with destroyBody. Body and Collider keep `scene_`, `body_` (the world body
// of a Body, the attached Body of a Collider), `syncedPose_` and `collider_` for it. The members
// are defined in internal/PhysicsSceneBase.inl, which each scene's source includes and
// instantiates.
#pragma once

#include "engine/core/Scene.h"

#include <vector>

namespace engine {

template <class Derived, class Body, class Collider>
class PhysicsSceneBase : public SceneExtension {
 public:
  void add(Body& b);
  void remove(Body& b);
  void add(Collider& c);
  void remove(Collider& c);

 protected:
  PhysicsSceneBase() = default;
  ~PhysicsSceneBase() override;

  // Colliders in `root`'s tree whose attached body changed, or that have no world collider yet.
  void reattachUnder(SceneObject& root);
  // After the step's poses were written to transforms: colliders on a body's own object moved
  // with it.
  void colliderPosesFollowBodies();

  std::vector<Body*> bodies_;
  std::vector<Collider*> colliders_;

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
};

}  // namespace engine
