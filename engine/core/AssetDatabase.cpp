/*
 * Loads data assets and templates from JSON files under the content folder, caches them by path
 * and owns them. Each asset load runs between begin() and commit() or rollback(), and depth_
 * counts how deeply loads are nested. What a load creates is staged until the outermost one ends:
 * success enables the new assets, failure removes them. The path maps hold plain pointers into
 * owned_, so both must be changed together.
 */
#include "engine/core/AssetDatabase.h"

#include "engine/core/ContentLoader.h"
#include "engine/core/FieldCodec.h"

#include <algorithm>
#include <filesystem>

namespace engine {
namespace fs = std::filesystem;

AssetDatabase::AssetDatabase(std::string contentDir) : contentDir_(std::move(contentDir)) {}

AssetDatabase::~AssetDatabase() = default;

Result<DataAsset*> AssetDatabase::load(const std::string& path) {
  // This also finds an asset whose fields are still being read, which is what ends a cycle of
  // references.
  if (auto it = assets_.find(path); it != assets_.end()) return it->second;
  begin();
  auto r = loadFile(path);
  if (r) {
    commit();
  } else {
    rollback();
  }
  return r;
}

Result<DataAsset*> AssetDatabase::loadFile(const std::string& path) {
  const std::string file = "assets/" + path + ".json";
  // Refusing \"..\" keeps paths from climbing out of the assets folder.
  if (path.empty() || path.find("..") != std::string::npos) {
    return Result<DataAsset*>::failure("'" + path + "' is not an asset path");
  }
  auto json = readJsonFile(contentDir_ + "/" + file);
  if (!json) {
    // Tells a file that exists but cannot be read or parsed from one that is not there.
    return Result<DataAsset*>::failure(fs::exists(contentDir_ + "/" + file)
                                           ? json.error()
                                           : "no asset '" + path + "' (" + file + ")");
  }
  const Json& j = json.value();
  auto fail = [&](const Error& e) {
    return Result<DataAsset*>::failure(file + ": " + e.describe());
  };
  if (!j.is_object()) return fail({"expected {\"class\": ..., \"fields\": {...}}"});
  for (const auto& [key, value] : j.items()) {
    // Unknown keys fail the load, so a misspelt \"fields\" is reported instead of leaving the
    // asset at its defaults.
    if (key != "class" && key != "fields") return fail({"unknown key of an asset", "/" + key});
  }
  auto cls = j.find("class");
  if (cls == j.end() || !cls->is_string())
    return fail({"an asset needs a \"class\" text", "/class"});
  const TypeInfo* type = registry().find(cls->get<std::string>());
  if (!type) return fail({"unknown class '" + cls->get<std::string>() + "'", "/class"});
  // The cast to DataAsset below is unchecked and relies on this test.
  if (!type->isA(registry().of<DataAsset>()) || type->isAbstract()) {
    return fail({"'" + type->name() + "' is not a data-asset class that can be created", "/class"});
  }
  std::unique_ptr<Object> object = type->create();
  auto* asset = static_cast<DataAsset*>(object.get());
  asset->path_ = path;
  // The name is the last part of the path: \"ui/button\" is named \"button\".
  asset->setName(fs::path(path).filename().string());
  // Registered before its fields are read, so assets may reference each other in a cycle.
  assets_[path] = asset;
  // From here on a failure leaves the half-read asset registered; the rollback() in load() finds
  // it through this list.
  staged_.push_back(path);
  owned_.push_back(std::move(object));
  if (auto fields = j.find("fields"); fields != j.end()) {
    AssetReferenceResolver refs(*this);
    if (auto r = readFields(*type, targetOf(asset), *fields, &refs); !r)
      return fail(std::move(r).takeError().under("fields"));
  }
  return asset;
}

bool AssetDatabase::has(const std::string& path) const {
  // Checks for the file without parsing it, so a path reported here can still fail to load.
  return assets_.count(path) || (path.find("..") == std::string::npos &&
                                 fs::is_regular_file(contentDir_ + "/assets/" + path + ".json"));
}

Result<Template*> AssetDatabase::loadTemplate(const std::string& path) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  const std::string file = "templates/" + path + ".json";
  if (path.empty() || path.find("..") != std::string::npos) {
    return Result<Template*>::failure("'" + path + "' is not a template path");
  }
  if (!fs::exists(contentDir_ + "/" + file))
    return Result<Template*>::failure("no template '" + path + "' (" + file + ")");
  auto json = readJsonFile(contentDir_ + "/" + file);
  if (!json) return Result<Template*>::failure(json.error());
  auto t = std::make_unique<Template>();
  t->path_ = path;
  t->json_ = std::move(json.value());
  t->setName(fs::path(path).filename().string());
  Template* ref = t.get();
  templates_[path] = ref;
  owned_.push_back(std::move(t));
  // Inside an asset load the template is staged, to be dropped if that load fails. Outside one
  // there is nothing to roll back, and it stays cached at once.
  if (depth_ > 0) stagedTemplates_.push_back(path);
  return ref;
}

std::vector<std::string> AssetDatabase::listAssets() const {
  return listJsonFiles(contentDir_ + "/assets");
}
std::vector<std::string> AssetDatabase::listTemplates() const {
  return listJsonFiles(contentDir_ + "/templates");
}

void AssetDatabase::begin() {
  ++depth_;
}

void AssetDatabase::commit() {
  // An inner load only lowers the count; its assets wait, not yet enabled, for the outermost
  // commit.
  if (--depth_ > 0) return;
  // Enable in load order once the whole load has succeeded.
  std::vector<std::string> loaded;
  // Emptying staged_ before the hooks run lets an onEnable() that loads another asset start a
  // fresh list, without touching the one being walked.
  loaded.swap(staged_);
  stagedTemplates_.clear();
  for (const std::string& path : loaded) {
    // Looked up again by path, since an earlier onEnable() may have removed the asset.
    if (auto it = assets_.find(path); it != assets_.end()) it->second->onEnable();
  }
}

void AssetDatabase::rollback() {
  // A failure anywhere fails the outermost load, which drops everything staged.
  if (--depth_ > 0) return;
  auto drop = [&](Object* o) {
    // Erasing the owning pointer destroys the object.
    std::erase_if(owned_, [&](const auto& p) { return p.get() == o; });
  };
  for (const std::string& path : staged_) {
    if (auto it = assets_.find(path); it != assets_.end()) {
      // The object goes first, while the map entry still holds its pointer; the entry is erased
      // straight after.
      drop(it->second);
      assets_.erase(it);
    }
  }
  for (const std::string& path : stagedTemplates_) {
    if (auto it = templates_.find(path); it != templates_.end()) {
      drop(it->second);
      templates_.erase(it);
    }
  }
  staged_.clear();
  stagedTemplates_.clear();
}

void AssetDatabase::forget(Object* asset) {
  // The object is searched for by pointer, so the caller needs no path. The owning entry goes last
  // because erasing it destroys the object, after which the pointer must not be used.
  std::erase_if(assets_, [&](const auto& kv) { return kv.second == asset; });
  std::erase_if(templates_, [&](const auto& kv) { return kv.second == asset; });
  std::erase_if(owned_, [&](const auto& p) { return p.get() == asset; });
}

void AssetDatabase::shutdown() {
  // Every asset is disabled before the first is destroyed, so an onDisable() can still reach other
  // assets. Owned objects that are not data assets are passed over.
  for (const auto& o : owned_) {
    if (auto* a = dynamic_cast<DataAsset*>(o.get())) a->onDisable();
  }
  // The maps are emptied before the objects they point to are destroyed.
  assets_.clear();
  templates_.clear();
  owned_.clear();
}

}  // namespace engine
