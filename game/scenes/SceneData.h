// The scene controller's record of one scene: its settings and its run-time status.
//
// Records are shared (std::shared_ptr): the controller's map, the parents' children, the scene
// queue, the swap slot and the curtain's waiting list all hold the same record, and the queue
// and swap slot outlive any one controller. A child points to its parent weakly, so a tree of
// records never keeps itself alive.
#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace Tamsel::SceneManagement {

enum class SceneType : std::int32_t {
  Default = 0,  // loaded and unloaded directly, synchronously or not by `isAsync`
  Queue = 1,    // loaded into the shared scene queue, which keeps a bounded number of scenes
  Swap = 2,     // loaded as the one shared exchangeable scene
};

class SceneData : public std::enable_shared_from_this<SceneData> {
 public:
  // The scene's name, or its path below content/scenes/ without the extension; the record's key.
  std::string name;
  engine::LoadMode mode = engine::LoadMode::Single;
  SceneType sceneType = SceneType::Default;
  bool doTransitionAnim = false;  // load behind the curtain
  bool isAsync = false;           // for Default scenes

  // Run-time.
  bool isLoaded = false;
  bool isRestarting = false;  // being loaded again behind the curtain while it was loaded
  std::weak_ptr<SceneData> parent;
  std::vector<std::shared_ptr<SceneData>> children;  // one per name, the scenes that depend on it

  SceneData() = default;
  SceneData(std::string name, engine::LoadMode mode, SceneType sceneType, bool isAsync);
  virtual ~SceneData() = default;

  virtual void SceneLoaded();
  virtual void SceneUnloaded();

  // Asks for the scene, or holds the load back while the parent is not loaded or restarting
  // (false then: the parent's arrival loads it). `limit` bounds the queue for Queue scenes.
  bool Load(std::int32_t limit);
  // False when nothing was asked of the engine: restarting, a Queue scene (the oldest queued one
  // goes instead), or a synchronous Default scene, which is only marked not loaded.
  bool Unload();

  // Leaves the old parent's children (by name) and joins the new one's, replacing a child of the
  // same name; null detaches.
  void SetParent(const std::shared_ptr<SceneData>& newParent);
  std::shared_ptr<SceneData> Parent() const { return parent.lock(); }
  std::shared_ptr<SceneData> Child(const std::string& childName) const;
  // True when `other` is this record or one of its parents, grandparents, ...
  bool IsSelfOrAncestor(const SceneData& other) const;
  // Clears the run-time part: not loaded, not restarting, no parent, no children.
  void ResetRuntime();

  static void reflect(engine::TypeRegistry& r);

 private:
  void RemoveChild(const std::string& childName);
};

}  // namespace Tamsel::SceneManagement

// Content gives each record of an array as an object; each becomes its own shared record.
template <>
struct engine::FieldCodec<std::shared_ptr<Tamsel::SceneManagement::SceneData>> {
  using Record = Tamsel::SceneManagement::SceneData;
  static Result<void> read(const Json& j, std::shared_ptr<Record>& out, ReferenceResolver* refs) {
    if (!j.is_object()) return wrongType("a scene record", j);
    auto record = std::make_shared<Record>();
    if (auto r = readFields(registry().of<Record>(), record.get(), j, refs); !r) return r;
    out = std::move(record);
    return {};
  }
  static Json write(const std::shared_ptr<Record>& r) {
    return r ? writeFields(registry().of<Record>(), r.get()) : Json(nullptr);
  }
  static Value value(const std::shared_ptr<Record>&) { return {}; }
};
