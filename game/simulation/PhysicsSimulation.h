// Owns the hand-stepped physics scenes of previews. While enabled it switches the main scene's
// automatic stepping off and steps that scene itself at the fixed rate, so previews and the game
// advance under one component's control.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

#include <map>
#include <string>

namespace engine {
class Scene;
class Rigidbody;
class TypeRegistry;
}  // namespace engine

namespace Tamsel::Simulation {

struct ForceData {
  engine::Vec3 velocity;
  engine::physics::ForceMode mode = engine::physics::ForceMode::Force;
  void AddForce(engine::Rigidbody& body) const;
  static void reflect(engine::TypeRegistry& r);
};

// A simulated body knows how to give itself its push.
class ISimulatable {
 public:
  virtual ~ISimulatable() = default;
  virtual void Execute() = 0;
};

class PhysicsSimulation : public engine::Component {
 public:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onPhysicsUpdate() override;

  // The scene of that name, made empty on first use with a world of its own, stepped by hand and
  // left out of the ray casts across scenes.
  engine::Scene& CreateScene(const std::string& name);
  engine::Scene* GetScene(const std::string& name) const;
  engine::Scene* GetMainScene() const;
  void UnloadScene(const std::string& name);
  void SetActiveScene(const std::string& name);
  void SetActiveMainScene();
  void SimulatePhysics(const std::string& name, float step);
  static void Simulate(engine::Scene& scene, float step);
  void StartMainSimulation() { setEnabled(true); }
  void StopMainSimulation() { setEnabled(false); }
  bool isPaused() const { return !isActiveAndEnabled(); }

  static void reflect(engine::TypeRegistry& r);

 private:
  void setMainAutoSimulate(bool on) const;

  int _mainScene = 0;  // scene handle: a scene unloaded meanwhile is not reached
  std::map<std::string, int> _physicsScenes;
};

}  // namespace Tamsel::Simulation
