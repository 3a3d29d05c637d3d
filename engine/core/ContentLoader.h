// Builds scene objects from content JSON. Object entries look like
//
//   {"id": "puck", "name": "Puck", "layer": 9, "active": true, "tag": "Untagged",
//    "position": [0, 0, 1], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"class": "Rigidbody", "id": "body", "enabled": true, "fields": {...}}],
//    "children": [ ...object entries... ]}
//
// or instantiate a template, with overrides of the root's pose and of its components' fields:
//
//   {"template": "Puck", "id": "puck3", "name": "Puck3", "position": [1, 0, -2],
//    "fields": {"PuckSizeController": {"size": 0.5},
//               "Body:engine.MeshRenderer": {"material": "asset:materials/PuckAI"}}}
//
// where "Child/Grandchild:Class" names a component of an object below the root.
//
// References in fields: "asset:<path>", "template:<path>", "#<id>" (an object, or the first
// component of the wanted class on it), "#<id>:<Class>" (the object's component of that class),
// and null. Ids are scoped to the file (a template instance has its own scope).
//
// Loading is all or nothing: objects are built and every field is set before any callback runs;
// on the first error everything built is dropped and the error names the file, the JSON path
// and the problem.
#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/Result.h"
#include "engine/core/Scene.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetDatabase;

// Content files are a few kilobytes; anything near this limit is a fault, and parsing it would
// cost seconds and gigabytes.
inline constexpr std::size_t kMaxContentFileBytes = 4 << 20;

// Reads a JSON file; the error names the file and, for malformed text, where it broke.
Result<Json> readJsonFile(const std::string& path, std::size_t maxBytes = kMaxContentFileBytes);
// The .json files under `dir`, as sorted paths relative to it without the extension.
std::vector<std::string> listJsonFiles(const std::string& dir);

class ContentLoader {
 public:
  explicit ContentLoader(AssetDatabase& assets) : assets_(assets) {}

  // Fills `scene` from the scene file at `path` ({"objects": [...]}) and runs the callbacks of
  // the new objects when the scene is loaded. `file` names the source in errors.
  Result<void> loadSceneFile(Scene& scene, const std::string& path, const std::string& file);

  // Builds one object tree from a template into `scene` (under `parent` when given).
  Result<SceneObject*> instantiate(const Template& tmpl, Scene& scene, Transform* parent = nullptr);

 private:
  struct Build;
  // Hands built objects to a scene and, when it is loaded, runs their callbacks object by object
  // in build order (roots in file order, parents before children).
  static void goLive(Scene& scene, std::vector<std::unique_ptr<SceneObject>> objects, bool attach);
  AssetDatabase& assets_;
};

// Resolves "asset:" and "template:" references; used for data-asset fields, where "#" ids mean
// nothing.
class AssetReferenceResolver : public ReferenceResolver {
 public:
  explicit AssetReferenceResolver(AssetDatabase& assets) : assets_(assets) {}
  Object* resolve(const std::string& ref, const TypeInfo& wanted, std::string& problem) override;

 private:
  AssetDatabase& assets_;
};

}  // namespace engine
