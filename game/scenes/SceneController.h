// The one place that asks the engine to load and unload scenes. Other components raise the
// request event assets it listens to:
//   load (OnLoadScene, OnLoadSceneAsync): [0] scene name or path (text), [1] load mode (int 0
//     single, 1 additive), [2] parent scene name (text, or empty), [3] SceneType (int), optional
//     [4] queue limit (int; otherwise -1, no limit);
//   unload (OnUnloadSceneAsync): [0] scene name (text).
// It keeps one SceneData per scene name: parents hold their children's loads back until they are
// loaded and take their children with them when they go; Queue and Swap scenes share the program's
// queue and swap slot; doTransitionAnim scenes load behind the curtain.
//
// The curtain is an Animator on this controller's object with a bool parameter "Open". The
// controller sets it and waits: the curtain's clip calls LoadSceneByAnimator when the screen is
// covered and DoAnimationComplete at its end. "Open" goes back to false when the scene is loaded.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "game/scenes/SceneObject.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tamsel::SceneManagement {

class SceneController : public engine::Component {
 public:
  engine::Ref<SceneObject> scenes;
  engine::Ref<Events::EventObject> OnAnimationComplete;
  Events::RegisterEvent OnLoadScene;
  Events::RegisterEvent OnLoadSceneAsync;
  Events::RegisterEvent OnUnloadSceneAsync;
  std::map<std::string, std::shared_ptr<SceneData>> sceneMap;
  std::vector<std::shared_ptr<SceneData>> transitionScenes;  // waiting behind the curtain
  engine::Ref<engine::Animator> _animator;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

  // Curtain key frames: the screen is covered; the animation has ended.
  virtual void LoadSceneByAnimator();
  virtual void DoAnimationComplete();

  virtual void LoadScene(const Objs& objs);
  virtual void LoadScene(const std::string& name, engine::LoadMode mode, const std::string& parent,
                         SceneType sceneType, std::int32_t sceneLimit);
  virtual void LoadSceneAsync(const Objs& objs);
  virtual void LoadSceneAsync(const std::string& name, engine::LoadMode mode,
                              const std::string& parent, SceneType sceneType,
                              std::int32_t sceneLimit);
  virtual void LoadScene(const std::shared_ptr<SceneData>& sceneData, std::int32_t sceneLimit);
  virtual void UnloadSceneAsync(const Objs& objs);
  // False when the name has no record.
  virtual bool UnloadSceneAsync(const std::string& name);
  virtual void SceneLoaded(engine::Scene& scene, engine::LoadMode mode);
  virtual void SceneUnloaded(engine::Scene& scene);

  // The record of a loaded scene: by its name, else by its path with the first seven characters
  // (the root folder "scenes/") dropped and cut at the first dot.
  std::shared_ptr<SceneData> FindRecord(const engine::Scene& scene) const;

  static void reflect(engine::TypeRegistry& r);

 protected:
  // The record of `name` with these settings, under the record of `parent` (none when `parent`
  // has no record, or when it would make the record its own ancestor).
  std::shared_ptr<SceneData> CreateScene(const std::string& name, engine::LoadMode mode,
                                         bool isAsync, const std::string& parent,
                                         SceneType sceneType);

 private:
  struct Request {
    std::string name;
    engine::LoadMode mode;
    std::string parent;
    SceneType sceneType;
    std::int32_t limit;
  };
  // Null, with the problem logged, when the first four elements are missing or of the wrong kind.
  std::optional<Request> ReadRequest(const Objs& objs, const char* handler) const;
  std::shared_ptr<SceneData> Find(const std::string& name) const;

  std::uint64_t loadedToken_ = 0;
  std::uint64_t unloadedToken_ = 0;
};

}  // namespace Tamsel::SceneManagement
