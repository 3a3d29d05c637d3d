// The running game: scenes, the frame loop, time, random numbers, routines and assets.
//
// One frame (`frame`):
//   1. platform events (subsystems' beginFrame: window, pointer, keys, pause/quit notices);
//   2. finished asynchronous scene loads and unloads deliver their notices;
//   3. physics steps: scaled time accumulates; each fixed step runs onPhysicsUpdate, then the
//      subsystems' physicsStep (world step, trigger and collision notices), then the routines
//      waiting for the next physics step; inside these `deltaTime` reads as the fixed step;
//   4. pointer routing (subsystems' routePointer), onUpdate, routines waiting a frame or
//      seconds, then animators and tweens (subsystems' animate);
//   5. onLateUpdate, deferred destroys, drawing (subsystems' draw).
// Pending onStart calls run before the physics steps and again before the updates.
#pragma once

#include "engine/core/CachedCast.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class AssetDatabase;

// An engine module that takes part in the frame (physics, input, animation, drawing).
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void beginFrame() {}
  virtual void physicsStep(float /*dt*/) {}
  virtual void routePointer() {}
  virtual void animate(float /*dt*/) {}
  virtual void draw() {}
  virtual void sceneUnloading(Scene&) {}
};

struct RuntimeSettings {
  std::string contentDir;  // root of scenes/, templates/ and assets/
  float fixedDeltaTime = 1.f / 60.f;
  std::uint64_t seed = 1;
  // Whether crash reporting may install its process-wide signal handlers; the program turns it
  // on, tests leave it off unless they are about crash reports.
  bool crashReporting = false;
};

class Runtime {
 public:
  explicit Runtime(RuntimeSettings settings = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime of this run; exactly one exists at a time.
  static Runtime& current();
  static bool exists();

  const RuntimeSettings& settings() const { return settings_; }
  Time& time() { return time_; }
  Random& random() { return random_; }
  Clock& clock() { return clock_; }
  Input& input() { return input_; }
  Screen& screen() { return screen_; }
  RoutineScheduler& routines() { return routines_; }
  AssetDatabase& assets() { return *assets_; }
  SceneManager& scenes() { return *scenes_; }

  // Runs one frame whose real duration is `realDelta` seconds.
  void frame(float realDelta);
  // Runs frames of `frameTime` until `seconds` of unscaled time have passed.
  void advance(float seconds, float frameTime = 1.f / 60.f);

  template <class T>
  T& addSubsystem(std::unique_ptr<T> s) {
    T& ref = *s;
    subsystems_.push_back(std::move(s));
    subsystemsChanged();
    return ref;
  }
  // The installed T (the first installed that is a T), or null: a module's per-run part, owned
  // by the runtime. The answer is kept per class until a subsystem is installed or removed, so
  // hot paths may ask every time.
  template <class T>
  T* subsystem() const {
    // One per class (and per shared library, which only costs a repeated search); the version
    // comes from a process-wide count, so a later runtime never reads an earlier one's answer.
    static struct {
      std::uint64_t version = 0;
      T* found = nullptr;
    } kept;
    if (kept.version != subsystemsVersion_) {
      kept.found = nullptr;
      for (const auto& s : subsystems_) {
        if (auto* t = dynamic_cast<T*>(s.get())) {
          kept.found = t;
          break;
        }
      }
      kept.version = subsystemsVersion_;
    }
    return kept.found;
  }
  // The installed T, or one made now (from the runtime when T takes it) and kept as the run's:
  // state a module keeps per run, made on first use and destroyed with the runtime.
  template <class T>
  T& ensureSubsystem() {
    if (T* existing = subsystem<T>()) return *existing;
    if constexpr (std::is_constructible_v<T, Runtime&>)
      return addSubsystem(std::make_unique<T>(*this));
    else
      return addSubsystem(std::make_unique<T>());
  }

  // Destroys at the end of the frame; the object reads as destroyed at once.
  void destroy(Object* object);

  // Application notices to every live component.
  void notifyPause(bool paused);
  void notifyQuit();
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Every live (active and enabled) component of class T in the loaded scenes, in the order they
  // went live. The list is kept per class and follows components going live or dormant, so
  // systems may ask every frame.
  template <class T>
  std::vector<T*> findAll() const {
    const std::vector<void*>& found = liveOfClass(typeid(T), &castTo<T>);
    std::vector<T*> out;
    out.reserve(found.size());
    for (void* p : found)
      out.push_back(static_cast<T*>(p));
    return out;
  }
  template <class T>
  T* findFirst() const {
    const std::vector<void*>& found = liveOfClass(typeid(T), &castTo<T>);
    return found.empty() ? nullptr : static_cast<T*>(found.front());
  }
  // Changes whenever a component of class T goes live or dormant (its object activated or
  // deactivated, the component enabled, disabled, added or destroyed): systems that cache what
  // they read of some classes compare it.
  template <class T>
  std::uint64_t liveVersionOf() const {
    return liveVersionCounterOf<T>();
  }
  // The count liveVersionOf reads, which stays where it is for the runtime's life: a system that
  // compares every frame keeps it rather than asking each time.
  template <class T>
  const std::uint64_t& liveVersionCounterOf() const {
    return liveEntryOf(typeid(T), &castTo<T>).version;
  }
  // Searches the loaded scenes (the persistent one last).
  SceneObject* findObject(std::string_view name) const;
  SceneObject* findObjectWithTag(std::string_view tag) const;

  // The loaded scenes, the persistent one last: as a new list, or walked without one by a
  // visitor that neither loads nor unloads scenes (as SceneManager::forEachLoaded).
  std::vector<Scene*> loadedScenes() const;
  template <class F>
  void forEachLoadedScene(F&& visit) const {
    scenes_->forEachLoaded(visit);
    visit(*persistent_);
  }
  Scene& persistentScene() { return *persistent_; }
  // Marks an object (a root, or the root of its tree) to survive scene changes.
  void keepAcrossScenes(SceneObject& object);

 private:
  friend class Component;
  friend class SceneObject;
  friend class SceneManager;

  void sceneUnloading(Scene& scene);
  // Drops queued work that points into a scene about to be freed.
  void forgetScene(Scene& scene);
  void runPendingStarts();
  void goLive(Component& c);
  void goDormant(Component& c);
  void flushDestroys();
  template <class F>
  void forEachLive(F&& f);
  // Calls `f` on the started live components that still take the per-frame callback `call`; one
  // that reached the empty default leaves the list.
  template <class F>
  void forEachCalled(Component::FrameCall call, F&& f);

  RuntimeSettings settings_;
  Time time_;
  Random random_;
  Clock clock_;
  Input input_;
  Screen screen_;
  RoutineScheduler routines_;
  std::unique_ptr<AssetDatabase> assets_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::uint64_t subsystemsVersion_ = 0;

  using Cast = void* (*)(Component*);
  template <class T>
  static void* castTo(Component* c) {
    return cachedCast<T>(c);
  }
  struct LiveOfClass {
    Cast cast = nullptr;
    bool current = false;
    std::uint64_t version = 0;  // counts the class's components going live or dormant
    std::vector<void*> items;
  };
  LiveOfClass& liveEntryOf(std::type_index type, Cast cast) const;
  // The live components that `cast` accepts (as the cast's pointers), taken once per class and
  // then kept up to date.
  const std::vector<void*>& liveOfClass(std::type_index type, Cast cast) const;
  // Brings the kept lists that `c` belongs to up to date with it and counts the change for its
  // classes.
  void liveChanged(Component& c);
  template <class F>
  void forEachSubsystem(F&& f);
  // Gives the installed set a version never used before (in this process).
  void subsystemsChanged();

  // Live components in the order they went live: every one (`everyLive`), and per per-frame
  // callback those not known to keep its empty default. Null slots are compacted at the end of a
  // frame once they are a quarter of the list.
  struct LiveList {
    std::vector<Component*> items;
    std::size_t holes = 0;
    void clearSlot(std::size_t slot) {
      items[slot] = nullptr;
      ++holes;
    }
  };
  std::array<LiveList, Component::kLiveLists> live_;
  LiveList& everyLive() { return live_[Component::kFrameCalls]; }
  const LiveList& everyLive() const { return live_[Component::kFrameCalls]; }
  mutable std::unordered_map<std::type_index, LiveOfClass> liveByClass_;  // nodes stay put
  // The kept classes that components of one class belong to, as of liveByClass_'s size then.
  struct ClassesOf {
    std::size_t keptSeen = ~std::size_t{0};
    std::vector<LiveOfClass*> entries;
  };
  std::unordered_map<std::type_index, ClassesOf> classesOf_;
  std::vector<Component*> pendingStart_;
  std::vector<Object*> pendingDestroy_;
  double physicsAccumulator_ = 0;
  bool quitRequested_ = false;
};

inline Runtime& runtime() {
  return Runtime::current();
}
inline Time& time() {
  return Runtime::current().time();
}

}  // namespace engine
