#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/Result.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Owns every data asset and template for the whole run. Assets load on first reference;
// a failed load leaves nothing behind (loads nest inside a transaction, see ContentLoader).
class AssetDatabase {
 public:
  explicit AssetDatabase(std::string contentDir);
  ~AssetDatabase();

  const std::string& contentDir() const { return contentDir_; }

  // The asset at content/assets/<path>.json, loaded once.
  Result<DataAsset*> load(const std::string& path);
  template <class T>
  T* get(const std::string& path) {
    auto r = load(path);
    return r ? dynamic_cast<T*>(r.value()) : nullptr;
  }
  // Whether content/assets/<path>.json exists.
  bool has(const std::string& path) const;
  // The template at content/templates/<path>.json.
  Result<Template*> loadTemplate(const std::string& path);

  // An asset made at run time, owned by the database (tests and generated data).
  template <class T>
  T& create(std::string name = {}) {
    auto a = std::make_unique<T>();
    T& ref = *a;
    ref.setName(name);
    owned_.push_back(std::move(a));
    ref.onEnable();
    return ref;
  }

  // A resource made at run time (a loaded picture, a generated mesh), owned for the whole run.
  template <class T>
  T& adopt(std::unique_ptr<T> object) {
    T& ref = *object;
    owned_.push_back(std::move(object));
    return ref;
  }

  // Every asset file under content/assets/ as a path usable with load().
  std::vector<std::string> listAssets() const;
  std::vector<std::string> listTemplates() const;

  // Transactions: assets loaded between begin and rollback are removed again.
  void begin();
  void commit();
  void rollback();

  void forget(Object* asset);
  void shutdown();

 private:
  Result<DataAsset*> loadFile(const std::string& path);

  std::string contentDir_;
  std::unordered_map<std::string, DataAsset*> assets_;
  std::unordered_map<std::string, Template*> templates_;
  std::vector<std::unique_ptr<Object>> owned_;
  std::vector<std::string> staged_;  // asset paths loaded in the open transaction
  std::vector<std::string> stagedTemplates_;
  int depth_ = 0;
};

}  // namespace engine
