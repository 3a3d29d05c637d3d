/*
 * Turns scene and template JSON into scene objects, and reads content files and asset references.
 * Objects and components are built first while their field values queue up in Build; the fields
 * are set once the ids they name exist. Scene entries arrive from the parser one at a time, so
 * fields that must wait keep a copy of their JSON. The scene receives nothing until every step has
 * succeeded, then goLive() hands the objects over. Assets loaded on the way belong to an
 * AssetDatabase transaction, which a failure rolls back.
 */
#include "engine/core/ContentLoader.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unordered_map>

namespace engine {
namespace {

// Deeper trees are a fault of the content, and would exhaust the stack of the recursive build.
constexpr std::size_t kMaxObjectDepth = 256;

// Reads in binary, so the bytes read match the size given by the file system. A file of exactly
// maxBytes passes; a bigger one is refused before memory is set aside for it.
Result<std::string> readContentText(const std::string& path, std::size_t maxBytes) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (!error && size > maxBytes) {
    return Result<std::string>::failure(path + ": " + std::to_string(size) +
                                        " bytes, more than a content file may hold (" +
                                        std::to_string(maxBytes) + ")");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<std::string>::failure(path + ": cannot be opened");
  std::string text;
  if (!error) text.resize(size);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Cuts the text to what was really read, in case the file shrank after its size was taken. If it
  // grew, the extra bytes are left unread.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// A parse of the file at `path` failed: the error names the file and, for malformed text, where
// it broke.
std::string jsonProblem(const std::string& path, const Json::exception& e) {
  const bool malformed = dynamic_cast<const Json::parse_error*>(&e) != nullptr;
  // Otherwise a number beyond the range of a double.
  return path + (malformed ? ": malformed JSON: " : ": unreadable JSON: ") + e.what();
}

// Reads a scene document from parse events, holding one entry of its "objects" array at a time:
// each entry is handed to `onEntry` as soon as it is complete, then dropped. What remains is the
// document's top level, with an empty "objects" array.
class SceneEntryReader {
 public:
  using OnEntry = std::function<void(const Json& entry, std::size_t index)>;
  SceneEntryReader(std::string path, OnEntry onEntry)
      : path_(std::move(path)), onEntry_(std::move(onEntry)) {}

  Json& document() { return document_; }
  bool twoObjectArrays() const { return twoObjectArrays_; }
  const std::string& error() const { return error_; }

  // Every event but parse_error() returns true, which lets the parser go on.
  bool null() { return scalar(nullptr); }
  bool boolean(bool v) { return scalar(v); }
  bool number_integer(Json::number_integer_t v) { return scalar(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return scalar(v); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return scalar(v); }
  bool string(Json::string_t& v) { return scalar(std::move(v)); }
  bool binary(Json::binary_t& v) { return scalar(Json::binary(std::move(v))); }
  bool start_object(std::size_t) {
    // The object is filled in place. Its address stays good while it is on open_, because its
    // container gets no new value until it is closed.
    open_.push_back(put(Json::object()));
    return true;
  }
  bool key(Json::string_t& k) {
    // Only keys of the top level are kept, so an "objects" key inside an entry is not taken for
    // the scene's own array.
    if (open_.size() == 1) key_ = k;
    member_ = &(*open_.back())[k];
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) {
    Json* array = put(Json::array());
    if (open_.size() == 1 && key_ == "objects") {
      // A second "objects" array replaces the first in the document and could not be noticed there
      // afterwards, so it is recorded here.
      twoObjectArrays_ = twoObjectArrays_ || objects_;
      objects_ = array;
    }
    open_.push_back(array);
    return true;
  }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const Json::exception& e) {
    error_ = jsonProblem(path_, e);
    return false;
  }

 private:
  // Places a new value where the parse stands: the document, an array's end or a member.
  Json* put(Json&& value) {
    if (open_.empty()) return &(document_ = std::move(value));
    Json& container = *open_.back();
    // key() comes before each value of an object, so member_ belongs to the innermost one even
    // after a nested object has closed.
    if (!container.is_array()) return &(*member_ = std::move(value));
    container.push_back(std::move(value));
    return &container.back();
  }
  bool scalar(Json&& value) {
    done(put(std::move(value)));
    return true;
  }
  bool close() {
    Json* value = open_.back();
    // Taken off before done() looks, so that open_.back() is the container of the closed value, or
    // open_ is empty for the document itself.
    open_.pop_back();
    done(value);
    return true;
  }
  // `value` is complete: an entry of the objects array goes to onEntry and out of the array.
  void done(Json* value) {
    // In {"objects": [{"id": "a"}]} the text "a" ends while the entry is innermost and is passed
    // over. When the entry closes, objects_ is innermost and the entry is handed on with index 0.
    if (open_.empty() || open_.back() != objects_) return;
    onEntry_(*value, entries_++);
    // The entry is destroyed here, so onEntry must copy what it needs later, as buildSceneEntry()
    // does for waiting fields.
    objects_->get_ref<Json::array_t&>().pop_back();
  }

  std::string path_;
  OnEntry onEntry_;
  Json document_;
  std::vector<Json*> open_;  // the objects and arrays being read, outermost first
  Json* member_ = nullptr;   // where the next value of the innermost object goes
  std::string key_;          // the top level's key last read
  Json* objects_ = nullptr;  // the top level's "objects" array
  bool twoObjectArrays_ = false;
  std::size_t entries_ = 0;
  std::string error_;
};

}  // namespace

// Parses the whole file at once. Json::parse throws on bad text, and the catch turns that into a
// failure that names the file.
Result<Json> readJsonFile(const std::string& path, std::size_t maxBytes) {
  auto text = readContentText(path, maxBytes);
  if (!text) return Result<Json>::failure(text.error());
  try {
    return Json::parse(text.value());
  } catch (const Json::exception& e) {
    return Result<Json>::failure(jsonProblem(path, e));
  }
}

std::vector<std::string> listJsonFiles(const std::string& dir) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  if (!fs::is_directory(dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    fs::path rel = fs::relative(e.path(), dir);
    rel.replace_extension();
    out.push_back(rel.generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Answers references that need no ids of a load; Build::resolve() deals with "#" ones itself and
// passes on the others. On a null result `problem` holds the reason.
Object* AssetReferenceResolver::resolve(const std::string& ref, const TypeInfo& wanted,
                                        std::string& problem) {
  Object* found = nullptr;
  if (ref.starts_with("asset:")) {
    // Skips the six characters of "asset:", so "asset:ui/button" loads ui/button.
    auto r = assets_.load(ref.substr(6));
    if (!r) {
      problem = r.error();
      return nullptr;
    }
    found = r.value();
  } else if (ref.starts_with("template:")) {
    auto r = assets_.loadTemplate(ref.substr(9));
    if (!r) {
      problem = r.error();
      return nullptr;
    }
    found = r.value();
  } else {
    problem = "reference '" + ref + "' is not \"asset:<path>\", \"template:<path>\" or \"#<id>\"";
    return nullptr;
  }
  // Loading goes by path alone, so whether the result fits the field is only known here.
  if (!found->type().isA(wanted)) {
    problem = "'" + ref + "' is a " + found->type().name() + ", not a " + wanted.name();
    return nullptr;
  }
  return found;
}

// One load: the objects built so far and the fields still to set.
struct ContentLoader::Build : ReferenceResolver {
  // A scope covers one scene file or one instance of a template. Ids must be unique within it,
  // while two instances of the same template can each use the same ids.
  struct Scope {
    std::unordered_map<std::string, Object*> ids;
  };
  struct PendingFields {
    // Target, JSON and scope are borrowed. The JSON belongs to a template, to the scene entry
    // being read or to keptJson, and must last until the fields are set.
    Object* target;
    const Json* fields;
    std::string path;  // JSON pointer of `fields`
    std::string file;
    Scope* scope;
  };

  AssetDatabase& assets;
  AssetReferenceResolver assetRefs;
  std::vector<std::unique_ptr<SceneObject>> objects;
  // Held by pointer, so the scope addresses in `pending` stay good as this vector grows.
  std::vector<std::unique_ptr<Scope>> scopes;
  std::vector<PendingFields> pending;
  std::vector<std::unique_ptr<Json>> keptJson;  // waiting fields of scene entries already gone
  Scope* scope = nullptr;                       // the scope being resolved against
  std::vector<const Template*> instancing;      // templates being built, outermost first
  std::size_t depth = 0;                        // object entries being built, nested
  std::string error;

  explicit Build(AssetDatabase& a) : assets(a), assetRefs(a) {}

  Scope& newScope() {
    scopes.push_back(std::make_unique<Scope>());
    return *scopes.back();
  }

  // Returns false so that a caller can return the call itself; callers that return a pointer add a
  // null after it.
  bool fail(const std::string& file, const Error& e) {
    error = file + ": " + e.describe();
    return false;
  }
  // `e`, found at a key below the entry at `path` ("" for a template's root).
  bool fail(const std::string& file, const std::string& path, Error e) {
    e.path = path + e.path;
    return fail(file, e);
  }

  // Looks up "#<id>" or "#<id>:<Class>" in the current scope. An id may name an object or a
  // component, and the field may want either, so one is turned into the other: "#lamp" in a
  // component field gives that component of the object lamp, and a component's id in an object
  // field gives its owner. With a class after the colon, the object is searched for that class
  // instead of the field's.
  Object* resolve(const std::string& ref, const TypeInfo& wanted, std::string& problem) override {
    if (!ref.starts_with("#")) return assetRefs.resolve(ref, wanted, problem);
    std::string id = ref.substr(1);
    std::string className;
    if (auto colon = id.find(':'); colon != std::string::npos) {
      className = id.substr(colon + 1);
      id = id.substr(0, colon);
    }
    auto it = scope->ids.find(id);
    if (it == scope->ids.end()) {
      problem = "no object or component with id '" + id + "' in this file";
      return nullptr;
    }
    Object* target = it->second;
    auto* object = dynamic_cast<SceneObject*>(target);
    const TypeInfo* want = &wanted;
    if (!className.empty()) {
      want = registry().find(className);
      if (!want) {
        problem = "unknown class '" + className + "'";
        return nullptr;
      }
    }
    if (object && want != &registry().of<SceneObject>() && want != &registry().unregistered()) {
      if (Component* c = object->getComponent(*want)) {
        target = c;
      } else if (!className.empty() || !want->isA(registry().of<SceneObject>())) {
        problem = "object '" + id + "' has no " + want->name() + " component";
        return nullptr;
      }
    } else if (!object && want == &registry().of<SceneObject>()) {
      // Ids are given only to objects and components, so a target that is not a SceneObject must
      // be a Component and the cast holds.
      target = &static_cast<Component*>(target)->sceneObject();
    }
    // The class named after the colon may still not fit the field, so the result is tested against
    // the field's own type.
    if (!target->type().isA(wanted)) {
      problem = "'" + ref + "' is a " + target->type().name() + ", not a " + wanted.name();
      return nullptr;
    }
    return target;
  }

  // Builds an object entry (and its children) under `parent`.
  SceneObject* buildObject(const Json& entry, const std::string& path, const std::string& file,
                           Scope& sc, Transform* parent) {
    if (!entry.is_object()) {
      fail(file, Error{"expected an object entry, got " + jsonKindName(entry), path});
      return nullptr;
    }
    // Templates are built through this method too, so their levels count: an instance takes one
    // for its entry and one for the template's root. With 256 entries open, the next one is
    // refused.
    if (depth == kMaxObjectDepth) {
      fail(file, Error{"objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels",
                       path});
      return nullptr;
    }
    ++depth;
    SceneObject* built = buildObjectEntry(entry, path, file, sc, parent);
    --depth;
    return built;
  }

  // An object joins `objects` before its children do, which gives goLive() its order of parents
  // first. A null return ends the load, and the objects built so far are freed with Build.
  SceneObject* buildObjectEntry(const Json& entry, const std::string& path, const std::string& file,
                                Scope& sc, Transform* parent) {
    SceneObject* object = nullptr;
    if (auto t = entry.find("template"); t != entry.end()) {
      object = buildTemplateInstance(entry, *t, path, file, sc, parent);
      if (!object) return nullptr;
    } else {
      objects.push_back(std::make_unique<SceneObject>());
      object = objects.back().get();
      if (parent) object->transform().setParent(parent, false);
      if (!readObjectProperties(*object, entry, path, file, /*templateInstance=*/false))
        return nullptr;
      if (auto comps = entry.find("components"); comps != entry.end()) {
        if (!comps->is_array())
          return fail(file, path, wrongType("an array", *comps).under("components")), nullptr;
        for (std::size_t i = 0; i < comps->size(); ++i) {
          if (!buildComponent(*object, (*comps)[i], path + "/components/" + std::to_string(i), file,
                              sc))
            return nullptr;
        }
      }
      if (auto children = entry.find("children"); children != entry.end()) {
        if (!children->is_array()) {
          fail(file,
               Error{"expected an array, got " + jsonKindName(*children), path + "/children"});
          return nullptr;
        }
        for (std::size_t i = 0; i < children->size(); ++i) {
          if (!buildObject((*children)[i], path + "/children/" + std::to_string(i), file, sc,
                           &object->transform()))
            return nullptr;
        }
      }
    }
    // Entered last, so an object's id in the table means that its components and children are in
    // place; namesOnlyBuilt() relies on this. The id of a template instance goes into the scope of
    // the file that holds the entry, apart from the template's own ids.
    if (auto id = entry.find("id"); id != entry.end()) {
      if (!id->is_string()) return fail(file, Error{"expected a text", path + "/id"}), nullptr;
      if (!sc.ids.emplace(id->get<std::string>(), object).second) {
        fail(file, Error{"duplicate id '" + id->get<std::string>() + "'", path + "/id"});
        return nullptr;
      }
    }
    return object;
  }

  bool readObjectProperties(SceneObject& o, const Json& entry, const std::string& path,
                            const std::string& file, bool templateInstance) {
    static const char* kKeys[] = {"id",       "name",     "active", "layer",      "tag",
                                  "position", "rotation", "scale",  "components", "children",
                                  "template", "fields",   "hidden"};
    for (const auto& [key, value] : entry.items()) {
      bool known = false;
      for (const char* k : kKeys)
        known = known || key == k;
      // A misspelt key is reported instead of being passed over.
      if (!known) return fail(file, Error{"unknown key of an object entry", path + "/" + key});
      // Components and children come from the template alone; an instance changes component values
      // through "fields".
      if (templateInstance && (key == "components" || key == "children")) {
        return fail(file, Error{"a template instance cannot add " + key, path + "/" + key});
      }
    }
    auto read = [&](const char* key, auto& out) -> bool {
      auto it = entry.find(key);
      if (it == entry.end()) return true;
      using F = std::remove_reference_t<decltype(out)>;
      if (auto r = FieldCodec<F>::read(*it, out, nullptr); !r)
        return fail(file, path, std::move(r).takeError().under(key));
      return true;
    };
    // Each value starts as the object's present one, so a missing key changes nothing: an instance
    // that gives only "layer": 5 keeps the template's name and pose. Everything is read and
    // checked before the first setter, so a bad entry leaves the object as it was.
    std::string name = o.name();
    bool active = o.activeSelf();
    int layer = o.layer();
    std::string tag = o.tag();
    bool hidden = o.hiddenFromHierarchy();
    Vec3 position = o.transform().localPosition();
    Quat rotation = o.transform().localRotation();
    Vec3 scl = o.transform().localScale();
    if (!read("name", name) || !read("active", active) || !read("layer", layer) ||
        !read("tag", tag) || !read("position", position) || !read("rotation", rotation) ||
        !read("scale", scl) || !read("hidden", hidden)) {
      return false;
    }
    if (layer < 0 || layer > 31) return fail(file, Error{"layer must be 0 to 31", path + "/layer"});
    o.setName(name);
    o.activeSelf_ = active;
    o.setLayer(layer);
    o.setTag(tag);
    o.setHiddenFromHierarchy(hidden);
    o.transform().setLocalPosition(position);
    o.transform().setLocalRotation(rotation);
    o.transform().setLocalScale(scl);
    return true;
  }

  // Creates and attaches one component but only queues its fields, since they may name objects
  // that are not built yet.
  bool buildComponent(SceneObject& object, const Json& entry, const std::string& path,
                      const std::string& file, Scope& sc) {
    if (!entry.is_object()) return fail(file, Error{"expected a component entry", path});
    auto cls = entry.find("class");
    if (cls == entry.end() || !cls->is_string()) {
      return fail(file, Error{"a component entry needs a \"class\" text", path + "/class"});
    }
    for (const auto& [key, value] : entry.items()) {
      if (key != "class" && key != "id" && key != "enabled" && key != "fields") {
        return fail(file, Error{"unknown key of a component entry", path + "/" + key});
      }
    }
    const TypeInfo* type = registry().find(cls->get<std::string>());
    if (!type)
      return fail(file, Error{"unknown class '" + cls->get<std::string>() + "'", path + "/class"});
    // Lets the static_cast below hold, and keeps abstract classes away from create().
    if (!type->isA(registry().of<Component>()) || type->isAbstract()) {
      return fail(file, Error{"'" + type->name() + "' is not a component class that can be created",
                              path + "/class"});
    }
    std::unique_ptr<Component> component(static_cast<Component*>(type->create().release()));
    // attach() takes the ownership, so the plain pointer is kept for the id table and the queue.
    Component* c = component.get();
    if (auto en = entry.find("enabled"); en != entry.end()) {
      if (!en->is_boolean()) return fail(file, Error{"expected a boolean", path + "/enabled"});
      c->enabled_ = en->get<bool>();
    }
    object.attach(std::move(component));  // not attached to a scene yet: no callbacks
    if (auto id = entry.find("id"); id != entry.end()) {
      if (!id->is_string()) return fail(file, Error{"expected a text", path + "/id"});
      if (!sc.ids.emplace(id->get<std::string>(), c).second) {
        return fail(file, Error{"duplicate id '" + id->get<std::string>() + "'", path + "/id"});
      }
    }
    if (auto fields = entry.find("fields"); fields != entry.end()) {
      pending.push_back({c, &*fields, path + "/fields", file, &sc});
    }
    return true;
  }

  // Building the template queues its own field values first; the instance's overrides follow and
  // win because they are set later. The overrides use `outer`, so a "#" in them names an id of the
  // file that holds the instance, not one inside the template.
  SceneObject* buildTemplateInstance(const Json& entry, const Json& name, const std::string& path,
                                     const std::string& file, Scope& outer, Transform* parent) {
    if (!name.is_string())
      return fail(file, Error{"expected a template path", path + "/template"}), nullptr;
    auto tmpl = assets.loadTemplate(name.get<std::string>());
    if (!tmpl) return fail(file, Error{tmpl.error(), path + "/template"}), nullptr;
    // Checked before building, since a template that contains itself would go on nesting up to the
    // depth limit.
    if (instancesItself(*tmpl.value(), path, file)) return nullptr;
    SceneObject* root = buildFromTemplate(*tmpl.value(), parent);
    if (!root) return nullptr;
    if (!readObjectProperties(*root, entry, path, file, true)) return nullptr;
    if (auto fields = entry.find("fields"); fields != entry.end()) {
      if (!fields->is_object())
        return fail(file, Error{"expected an object of component classes", path + "/fields"}),
               nullptr;
      for (const auto& [key, values] : fields->items()) {
        // "Class" is a component of the root; "Child/Grandchild:Class" one of a descendant.
        SceneObject* target = root;
        std::string cls = key;
        // "Frame/Light:Lamp" is split at the last colon into the path Frame/Light and the class
        // Lamp. A key without a colon keeps the root as its target.
        if (const auto colon = key.rfind(':'); colon != std::string::npos) {
          cls = key.substr(colon + 1);
          target = descendant(*root, key.substr(0, colon));
          if (!target) {
            fail(file, Error{"the template has no object '" + key.substr(0, colon) + "'",
                             path + "/fields/" + key});
            return nullptr;
          }
        }
        Component* c = target->getComponent(cls);
        if (!c) {
          fail(file,
               Error{"the template's " + (target == root ? "root" : "'" + target->name() + "'") +
                         " has no component '" + cls + "'",
                     path + "/fields/" + key});
          return nullptr;
        }
        pending.push_back({c, &values, path + "/fields/" + key, file, &outer});
      }
    }
    return root;
  }

  // The object at a path of child names below `root` ("Body", "Frame/Light"), or null.
  static SceneObject* descendant(SceneObject& root, const std::string& path) {
    Transform* t = &root.transform();
    std::size_t start = 0;
    // For "Frame/Light" the first round finds Frame and moves start to 6; the second has no slash
    // left, takes Light up to 11 and sets start to 12, which ends the loop. A child that is not
    // found ends it with null.
    while (t && start <= path.size()) {
      const std::size_t slash = std::min(path.find('/', start), path.size());
      t = t->find(std::string_view(path).substr(start, slash - start));
      start = slash + 1;
    }
    return t ? &t->sceneObject() : nullptr;
  }

  SceneObject* buildFromTemplate(const Template& tmpl, Transform* parent) {
    Scope& inner = newScope();
    // While the template is on this list, a nested instance of it is refused. It is taken off
    // after a failed build as well.
    instancing.push_back(&tmpl);
    SceneObject* root =
        buildObject(tmpl.json(), "", "templates/" + tmpl.path() + ".json", inner, parent);
    instancing.pop_back();
    return root;
  }

  // Fails when `tmpl` is being instantiated already, further up: it would contain itself.
  bool instancesItself(const Template& tmpl, const std::string& path, const std::string& file) {
    // Templates are compared by address. With room, table and lamp being built and table asked for
    // again, the chain starts at table and the message reads "table -> lamp -> table".
    const auto first = std::find(instancing.begin(), instancing.end(), &tmpl);
    if (first == instancing.end()) return false;
    std::string chain;
    for (auto it = first; it != instancing.end(); ++it)
      chain += (*it)->path() + " -> ";
    fail(file,
         Error{"template '" + tmpl.path() + "' instantiates itself (" + chain + tmpl.path() + ")",
               path + "/template"});
    return true;
  }

  // Sets every field still waiting.
  bool setFields() {
    // The queue order matters: an instance's overrides come after the template's values for the
    // same component.
    for (const PendingFields& p : pending) {
      if (!setFields(p)) return false;
    }
    pending.clear();
    return true;
  }

  bool setFields(const PendingFields& p) {
    // resolve() searches this scope, so it has to be the one of the file the fields came from
    // before they are read.
    scope = p.scope;
    if (auto r = readFields(p.target->type(), targetOf(p.target), *p.fields, this); !r) {
      Error e = std::move(r).takeError();
      error = p.file + ": " + (p.path + e.path) + ": " + e.message;
      return false;
    }
    return true;
  }

  // Builds one entry of a scene's objects, then sets at once the fields it brought whose "#"
  // references all name objects built already, while its JSON is still at hand. The others wait
  // for the end of the load, in their order, with a copy of their fields.
  bool buildSceneEntry(const Json& entry, const std::string& path, const std::string& file,
                       Scope& sc) {
    // Fields before this index were left by earlier scene entries. They are not tried again here,
    // even if their ids have turned up since.
    const std::size_t first = pending.size();
    if (!buildObject(entry, path, file, sc, nullptr)) return false;
    std::size_t waiting = first;
    for (std::size_t i = first; i < pending.size(); ++i) {
      PendingFields& p = pending[i];
      // A component's later fields (a template instance's overrides) stay after its earlier ones.
      const bool after = std::any_of(pending.begin() + first, pending.begin() + waiting,
                                     [&](const PendingFields& w) { return w.target == p.target; });
      if (!after && namesOnlyBuilt(*p.fields, *p.scope)) {
        if (!setFields(p)) return false;
        continue;
      }
      // The JSON may be part of the entry that the reader drops on return. Each copy has its own
      // allocation, so the pointer stays good while keptJson grows.
      keptJson.push_back(std::make_unique<Json>(*p.fields));
      p.fields = keptJson.back().get();
      // Closes the gaps left by fields already set: if the first and third of three must wait, the
      // third moves to second place and resize() drops the rest. The test avoids moving an item
      // onto itself.
      if (&pending[waiting] != &p) pending[waiting] = std::move(p);
      ++waiting;
    }
    pending.resize(waiting);
    return true;
  }

  // Whether every "#<id>" text in `fields` names an id of `sc` already.
  static bool namesOnlyBuilt(const Json& fields, const Scope& sc) {
    if (fields.is_string()) {
      const auto& text = fields.get_ref<const std::string&>();
      // Any text that starts with "#" counts as a reference, whatever its field holds. Being wrong
      // about one costs only a copy and a later turn.
      if (!text.starts_with('#')) return true;
      // In "#door:Hinge" the colon is at 5, so four characters from 1 give door. Without a colon
      // the length is huge and substr() stops at the end of the text.
      return sc.ids.contains(text.substr(1, text.find(':') - 1));
    }
    if (!fields.is_structured()) return true;
    for (const Json& value : fields) {  // the elements or the members' values
      if (!namesOnlyBuilt(value, sc)) return false;
    }
    return true;
  }
};

namespace {

// The problem with a scene document's top level, or "".
std::string sceneShapeProblem(const Json& json, std::string& at) {
  // The entries are gone from the document by now, so only the top level is left to check. `at`
  // receives the place of the problem and stays empty when the document is not an object.
  if (!json.is_object()) return "expected a scene object {\"objects\": [...]}";
  for (const auto& [key, value] : json.items()) {
    if (key != "objects") {
      at = "/" + key;
      return "unknown key of a scene";
    }
  }
  auto objects = json.find("objects");
  at = "/objects";
  if (objects == json.end() || !objects->is_array()) return "a scene needs an \"objects\" array";
  return "";
}

}  // namespace

// The file is parsed entry by entry: each object entry is built as soon as it is read and its
// JSON dropped, so a big scene never holds its whole document.
Result<void> ContentLoader::loadSceneFile(Scene& scene, const std::string& path,
                                          const std::string& file) {
  // Read before begin(), so a file that cannot be read needs no rollback.
  auto text = readContentText(path, kMaxContentFileBytes);
  if (!text) return Result<void>::failure(text.error());
  Build build(assets_);
  assets_.begin();
  Build::Scope& sc = build.newScope();
  bool built = true;  // every entry so far
  SceneEntryReader reader(path, [&](const Json& entry, std::size_t i) {
    // After a failed entry the others are parsed but not built, so a syntax error further down is
    // still found.
    built = built && build.buildSceneEntry(entry, "/objects/" + std::to_string(i), file, sc);
  });
  const bool parsed = Json::sax_parse(text.value(), &reader);
  std::string at;
  std::string problem = parsed ? sceneShapeProblem(reader.document(), at) : "";
  if (parsed && problem.empty() && reader.twoObjectArrays()) {
    problem = "a scene has one \"objects\" array";
    at = "/objects";
  }
  // build.error may already hold the failure of an entry. A syntax error replaces it, and so does
  // a bad top level below.
  if (!parsed) build.error = reader.error();
  if (!problem.empty()) build.fail(file, Error{problem, at});
  // Then the fields still waiting.
  if (!parsed || !problem.empty() || !built || !build.setFields()) {
    // The scene is still untouched here, and the objects built so far go away with `build`.
    assets_.rollback();
    return Result<void>::failure(build.error);
  }
  assets_.commit();
  goLive(scene, std::move(build.objects), scene.isLoaded());
  return {};
}

// Builds a template as one load of its own. Its queued fields point straight into the template's
// JSON without a copy, so `tmpl` must last for the whole call.
Result<SceneObject*> ContentLoader::instantiate(const Template& tmpl, Scene& scene,
                                                Transform* parent) {
  Build build(assets_);
  assets_.begin();
  // Built without the parent, so that a live object gets its new child only after everything has
  // succeeded.
  SceneObject* root = build.buildFromTemplate(tmpl, nullptr);
  if (!root || !build.setFields()) {
    assets_.rollback();
    return Result<SceneObject*>::failure(build.error);
  }
  assets_.commit();
  if (parent) root->transform().setParent(parent, false);
  goLive(scene, std::move(build.objects), scene.isLoaded());
  return root;
}

void ContentLoader::goLive(Scene& scene, std::vector<std::unique_ptr<SceneObject>> objects,
                           bool attach) {
  // Plain pointers are collected first because adopt() takes the vector over.
  std::vector<SceneObject*> all;
  for (auto& o : objects)
    all.push_back(o.get());
  scene.adopt(std::move(objects));
  // Without `attach`, as for a scene that is not loaded, the scene only takes ownership and no
  // component is refreshed here.
  if (!attach) return;
  // All objects are marked before the first refresh, because a callback may reach one later in the
  // list, and Component::setEnabled() only stores its flag while the object is not attached.
  for (SceneObject* o : all)
    o->attached_ = true;
  // Parents before children: objects were built in that order. A callback may move a tree to
  // another scene or destroy it, so each object is checked before its turn.
  for (SceneObject* o : all) {
    if (!o->isDestroyed()) o->refreshComponents();
  }
}

}  // namespace engine
