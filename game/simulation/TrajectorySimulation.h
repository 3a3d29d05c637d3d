// A trajectory preview: a copy of a body stands in a scene of its own with its own physics world;
// the copy is given the body's state and push, and that world is stepped ahead while the copy's
// positions are recorded as markers. T is the simulated component (an ISimulatable), J the marker.
//
// Synchronous previews step the copy themselves, spread over `fixedFrames` main-loop physics
// steps; the asynchronous mode records markers while an endless stepping routine moves the copy.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/NamedEvent.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/simulation/Marker.h"
#include "game/simulation/PhysicsSimulation.h"
#include "game/timing/EnumeratableHandler.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tamsel::Simulation {

template <class T>
struct RegisteredObject {
  engine::Ref<T> instance;                                 // the body in the main scene
  std::map<engine::InstanceId, engine::Ref<T>> reference;  // its copies, by object identity
};

template <class T, class J>
class TrajectorySimulation : public engine::Component {
 public:
  static constexpr std::uint32_t kMaxFixedFrames = 500;

  engine::Ref<PhysicsSimulation> physicsSimulation;
  std::string physicSceneName = "trajectory";
  std::uint32_t steps = 20;
  std::uint32_t fixedFrames = 1;
  float minThreshold = 0.5f;
  RegisteredObject<T> registeredObject;
  engine::InstanceId _currReferenceID = 0;
  // Raised with [reference T, markers (shared std::vector<J>), caller].
  engine::NamedEvent OnCompleted;
  std::vector<J> markers;  // the last completed preview's

  void onCreate() override {
    if (PhysicsSimulation* sim = physicsSimulation.get()) {
      sim->StartMainSimulation();
      sim->CreateScene(physicSceneName);
    }
    _currReferenceID = 0;
    handler_ = std::make_unique<Tamsel::Collections::EnumeratableHandler>(this);
    registeredObject.reference.clear();
    simulatable_ = 0;
  }
  void onDisable() override { ClearTrajectory(); }

  virtual void PrepareScene() {}
  // Called before every step of the simulation scene, for forces the copy feels each step.
  virtual void BeforeSimulationStep() {}

  virtual void Register(T& obj) {
    if (!isSimulationCopy(obj)) {
      registeredObject.instance = &obj;
      return;
    }
    registeredObject.reference[obj.instanceId()] = &obj;
    _currReferenceID = obj.instanceId();
  }
  virtual void Unregister(T& obj) {
    if (!isSimulationCopy(obj)) {
      if (registeredObject.instance.get() == &obj) registeredObject.instance = nullptr;
      return;
    }
    registeredObject.reference.erase(obj.instanceId());
    if (_currReferenceID == obj.instanceId()) _currReferenceID = 0;
  }

  virtual J GetNewMarker() { return J{}; }
  virtual J GetNewMarker(const J& marker) { return marker; }

  virtual void ShowExecuteTrajectory() {
    PrepareScene();
    ShowExecuteTrajectory(_currReferenceID);
  }
  virtual void ShowExecuteTrajectory(engine::InstanceId id) {
    ClearTrajectory();
    SyncObject(id);
    if (T* copy = referenceOf(id)) copy->Execute();
    Simulate(id);
  }
  virtual void AsyncShowExecuteTrajectory() {
    PrepareScene();
    SyncObject(_currReferenceID);
    if (T* copy = referenceOf(_currReferenceID)) copy->Execute();
    AsyncSimulate(_currReferenceID);
  }
  virtual void ShowTrajectory() {
    PrepareScene();
    ShowTrajectory(_currReferenceID);
  }
  virtual void ShowTrajectory(engine::InstanceId id) {
    ClearTrajectory();
    SyncObject(id);
    Simulate(id);
  }

  virtual void AsyncSimulate(engine::InstanceId id) {
    clampFixedFrames();
    start(markerRoutine(id, fixedFrames));
    if (simulatable_ == 0) simulatable_ = start(steppingRoutine(fixedFrames));
  }
  virtual void Simulate(engine::InstanceId id) {
    clampFixedFrames();
    start(completePreview(id, fixedFrames));
  }

  // Records the copy's position after a step; none when it moved minThreshold or less.
  virtual std::optional<J> CreateMarker(engine::InstanceId id, std::vector<J>& list) {
    T* copy = referenceOf(id);
    if (!copy) return std::nullopt;
    J m = GetNewMarker();
    m.index = static_cast<std::int32_t>(list.size());
    m.point = copy->transform().position();
    if (!list.empty()) {
      J& p = list.back();
      const engine::Vec3 delta = m.point - p.point;
      p.direction = delta.normalized();
      if (delta.length() <= minThreshold) return std::nullopt;
      m.displacement = delta.length() + p.displacement;
    }
    m.time = engine::runtime().time().fixedDeltaTime * static_cast<float>(m.index);
    list.push_back(m);
    return m;
  }

  virtual void SimulationCompleted(T* reference, std::vector<J> list, engine::Object* caller) {
    markers = std::move(list);
    if (OnCompleted.empty()) return;
    // Listeners get a list of their own: they may keep it past the next preview.
    OnCompleted.raise(
        {engine::Value(static_cast<engine::Object*>(reference)),
         engine::Value(engine::SharedRef::of(std::make_shared<std::vector<J>>(markers))),
         engine::Value(caller)});
  }

  // The copy takes the main-scene body's position and rotation.
  virtual void SyncObject(engine::InstanceId id) {
    T* copy = referenceOf(id);
    T* instance = registeredObject.instance.get();
    if (!copy || !instance) return;
    copy->transform().setPositionAndRotation(instance->transform().position(),
                                             instance->transform().rotation());
  }

  virtual void ClearTrajectory() {
    if (handler_) handler_->ClearEnumerators();
    simulatable_ = 0;
  }

  T* referenceOf(engine::InstanceId id) const {
    const auto it = registeredObject.reference.find(id);
    return it == registeredObject.reference.end() ? nullptr : it->second.get();
  }
  engine::Scene* simulationScene() const {
    PhysicsSimulation* sim = physicsSimulation.get();
    return sim ? sim->GetScene(physicSceneName) : nullptr;
  }

 protected:
  bool isSimulationCopy(const T& obj) const {
    engine::Scene* scene = simulationScene();
    return scene && obj.sceneObject().scene() == scene;
  }
  // `scene` is the simulation scene, found once per run of steps and again after every wait,
  // since it may be unloaded while a routine waits.
  void stepSimulation(engine::Scene* scene) {
    BeforeSimulationStep();
    if (scene) PhysicsSimulation::Simulate(*scene, engine::runtime().time().fixedDeltaTime);
  }
  // After how many steps a routine waits for the main loop: none when zero.
  std::uint32_t stepsPerWait(std::uint32_t frames) const { return steps / frames; }

 private:
  void clampFixedFrames() {
    fixedFrames = std::clamp<std::uint32_t>(fixedFrames, 1, kMaxFixedFrames);
  }
  engine::RoutineId start(engine::Routine routine) {
    return handler_ ? handler_->StartRoutine(std::move(routine)) : 0;
  }

  engine::Routine completePreview(engine::InstanceId id, std::uint32_t frames) {
    std::vector<J> list;
    const std::uint32_t every = stepsPerWait(frames);
    engine::Scene* scene = simulationScene();
    for (std::uint32_t i = 1; i <= steps; ++i) {
      stepSimulation(scene);
      if (!CreateMarker(id, list)) break;
      if (every > 0 && i % every == 0) {
        co_await engine::NextPhysicsStep{};
        scene = simulationScene();
      }
    }
    SimulationCompleted(referenceOf(id), std::move(list), this);
  }

  engine::Routine markerRoutine(engine::InstanceId id, std::uint32_t frames) {
    std::vector<J> list;
    const std::uint32_t every = stepsPerWait(frames);
    for (std::uint32_t i = 1; i <= steps; ++i) {
      if (!CreateMarker(id, list)) break;
      if (every > 0 && i % every == 0) co_await engine::NextPhysicsStep{};
    }
    SimulationCompleted(referenceOf(id), std::move(list), this);
  }

  engine::Routine steppingRoutine(std::uint32_t frames) {
    const std::uint32_t every = stepsPerWait(frames);
    while (isActiveAndEnabled()) {
      engine::Scene* scene = simulationScene();
      for (std::uint32_t i = 1; i <= steps; ++i) {
        stepSimulation(scene);
        if (every > 0 && i % every == 0) {
          co_await engine::NextPhysicsStep{};
          scene = simulationScene();
        }
      }
      // Alone in the handler (no marker routine is listening): nothing more to step for.
      if (handler_ && handler_->enumerators().size() <= 1) {
        simulatable_ = 0;
        co_return;
      }
      // Fewer steps than frames never wait inside the pass: wait once after it.
      if (every == 0) co_await engine::NextPhysicsStep{};
    }
    simulatable_ = 0;
  }

  std::unique_ptr<Tamsel::Collections::EnumeratableHandler> handler_;
  engine::RoutineId simulatable_ = 0;
};

}  // namespace Tamsel::Simulation
