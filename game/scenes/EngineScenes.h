// What the scene controller asks of the engine's scene manager, and the state the controller's
// classes share for one run (the scene queue, the swap slot, loads in flight).
//
// The engine unloads a Scene, not a name, and a scene whose asynchronous load is still in flight
// does not exist yet. An unload asked for such a scene is kept and carried out when that load
// arrives, so a queue that evicts a scene still loading does not leave it loaded and forgotten.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace Tamsel::SceneManagement {

class SceneData;

class EngineScenes {
 public:
  // Scenes are asked for by path below content/scenes/ ("Game/Forest/Stage2") or by their own
  // name ("Stage2"), which means the first scene file of that name in path order.
  static std::string Resolve(const std::string& nameOrPath);

  // Loads now, or over later frames when `async`. A scene that cannot be loaded is logged.
  static void Load(const std::string& nameOrPath, engine::LoadMode mode, bool async);
  // Unloads the oldest loaded scene of that name or path that is not already being unloaded;
  // without one, the next asynchronous load of it to arrive; else nothing.
  static void UnloadAsync(const std::string& nameOrPath);

  // How a loaded scene is known to records. The engine names a scene by its path below
  // content/scenes/; a scene's own name is the last element of that path ("Game/Forest/Stage2"
  // is Stage2), and its path is the file's path below the content folder
  // ("scenes/Game/Forest/Stage2.json").
  static std::string NameOf(const engine::Scene& scene);
  static std::string PathOf(const engine::Scene& scene);

  // The state shared by the scene classes for the current run: a slot of the runtime, made
  // empty on first use and gone with it, so runs after one another (tests) never see each
  // other's scenes.
  struct RunState : engine::Subsystem {
    std::deque<std::shared_ptr<SceneData>> queue;  // SceneQueue.scenes
    std::shared_ptr<SceneData> swap;               // SceneSwap._sceneData
    std::map<std::string, int> loading;            // asynchronous loads in flight, by path
    std::map<std::string, int> unloadOnArrival;    // unloads waiting for one of those loads
    std::set<int> unloading;                       // handles of scenes with an unload in flight
  };
  static RunState& state();

 private:
  static void Arrived(const std::string& name, engine::AsyncOperation& op);
  static void StartUnload(engine::Scene& scene);
};

}  // namespace Tamsel::SceneManagement
