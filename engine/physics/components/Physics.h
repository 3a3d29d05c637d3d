// The physics subsystem: steps every automatically simulated scene's 3D and 2D worlds in the
// frame's physics steps, and answers queries across the loaded scenes.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/components/Collider.h"

#include <optional>

namespace engine {

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

// A pair of layers that do not collide.
struct LayerPair {
  int a = 0, b = 0;
  static void reflect(TypeRegistry& r);
};

// Project physics settings, read from content/assets/settings/Physics.json when present.
class PhysicsSettings : public DataAsset {
 public:
  Vec3 gravity{0, -9.81f, 0};
  std::vector<LayerPair> ignoredLayerPairs;
  int solverIterations = 10;
  // Extra contact queries that keep shapes able to tip from sinking while they slide; bodies
  // whose tipping rotations are frozen do not need them.
  bool perturbedContacts = true;
  static void reflect(TypeRegistry& r);
};

void registerPhysicsTypes(TypeRegistry& r);

class Physics : public Subsystem {
 public:
  explicit Physics(Runtime& runtime);

  void physicsStep(float dt) override;

  static Physics& current();
  const physics::WorldSettings& worldSettings() const { return settings_; }
  const physics::LayerMatrix& layers() const { return layers_; }

  // The nearest hit over the loaded scenes' worlds.
  static std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = 1e30f,
                                           std::uint32_t layerMask = ~0u, bool hitTriggers = true);

 private:
  Runtime& runtime_;
  // The scenes a physics step simulates, taken before the first: notices may load or unload
  // scenes. Kept between steps for its room.
  std::vector<Scene*> stepping_;
  physics::WorldSettings settings_;
  physics::LayerMatrix layers_;
};

}  // namespace engine
