// A data asset: shared data that lives for the whole run, loaded from content/assets/.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

#include <nlohmann/json.hpp>  // a template keeps its content JSON by value
#include <string>

namespace engine {

class DataAsset : public Object {
 public:
  // The content path ("match/GameScore"); empty for assets made at run time.
  const std::string& path() const { return path_; }

  // Called when the asset is loaded, and when the run ends.
  virtual void onEnable() {}
  virtual void onDisable() {}

 private:
  friend class AssetDatabase;
  std::string path_;
};

// A template: an object tree kept as content, cloned into scenes on demand.
class Template : public Object {
 public:
  const std::string& path() const { return path_; }
  const Json& json() const { return json_; }

 private:
  friend class AssetDatabase;
  std::string path_;
  Json json_;
};

}  // namespace engine
