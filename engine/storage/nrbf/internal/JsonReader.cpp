// fromJson: builds the document in two passes over "objects" (first every top-level object, so
// references may point forward, then their contents), then resolves references.
#include "engine/storage/nrbf/Json.h"
#include "engine/storage/nrbf/internal/JsonValues.h"

#include <fmt/format.h>
#include <unordered_map>

namespace engine::storage::nrbf {
namespace {

using internal::Json;

// Deepest nesting of inline classes. Contents of a top-level object are read at depth 0 and each
// inline class reads its members one level deeper, so 32 inline classes inside one another pass
// and the 33rd is refused. This bounds the recursion between readValue and fillMembers, which the
// input controls.
constexpr std::size_t kMaxInlineDepth = 32;

// Builds one document and is then spent, because run moves doc_ out. The maps and the pending list
// hold raw pointers to objects created through doc_, so those objects must keep their addresses
// while more are added. A method that fails leaves its message in error_, and run turns that into
// the returned Error.
class JsonReader {
 public:
  Result<Document> run(const Json& json) {
    // A document that is not an object takes end() here and so fails the same check as a missing
    // or different "format". From there on json is known to be an object.
    const auto format = json.is_object() ? json.find("format") : json.end();
    if (format == json.end() || *format != "nrbf-document/1") {
      return Error{"not an NRBF document dump: expected {\"format\": \"nrbf-document/1\", ...}"};
    }
    const auto objects = json.find("objects");
    if (objects == json.end() || !objects->is_array()) return Error{"\"objects\" must be a list"};
    for (std::size_t i = 0; i < objects->size(); ++i) {
      if (!declare((*objects)[i], fmt::format("objects[{}]", i))) return Error{error_};
    }
    for (std::size_t i = 0; i < objects->size(); ++i) {
      if (!fill((*objects)[i], fmt::format("objects[{}]", i))) return Error{error_};
    }
    if (!resolve()) return Error{error_};
    const auto root = json.find("root");
    if (root == json.end() || !root->is_number_integer()) return Error{"\"root\" must be an id"};
    // The root is looked up among the top-level objects only. A shared string declared inside a
    // member has an id that references can use, but it cannot be the root.
    const auto it = topLevel_.find(root->get<std::int64_t>());
    if (it == topLevel_.end()) return Error{"\"root\" names no object of \"objects\""};
    doc_.setRoot(*it->second);
    // doc_ is a member, so a plain return would not move it; the explicit move is needed.
    return std::move(doc_);
  }

 private:
  // A reference waiting for its target. The slot is kept as container and index rather than as the
  // address of a Value, since later members or items are still being appended to that container
  // when the entry is recorded.
  struct Pending {
    Object* container;
    std::size_t slot;
    std::int64_t id;
    std::string path;
  };

  // Returns false so that a caller can record the message and leave in one statement. The path,
  // such as objects[2].members[0].type, tells the user where in the dump the problem is.
  bool fail(const std::string& path, std::string_view message) {
    error_ = fmt::format("{}: {}", path, message);
    return false;
  }

  // Gives a pointer into json, valid only while json lives, or nullptr if the key is absent. A key
  // whose value is JSON null still gives a pointer, so callers can tell "missing" from "null".
  static const Json* field(const Json& json, std::string_view key) {
    const auto it = json.find(key);
    return it == json.end() ? nullptr : &*it;
  }

  bool readId(const Json& json, const std::string& path, std::int64_t& id) {
    const Json* value = field(json, "id");
    if (!value || !value->is_number_integer()) return fail(path, "needs an integer \"id\"");
    id = value->get<std::int64_t>();
    return true;
  }

  // Top-level objects and shared inline strings draw on one id space. emplace leaves an existing
  // entry alone and reports it, which is how a repeated id is found.
  bool claim(std::int64_t id, Object& object, const std::string& path) {
    if (!ids_.emplace(id, &object).second)
      return fail(path, fmt::format("id {} is used twice", id));
    return true;
  }

  // Takes the result of field() directly: a null pointer means the key was absent and is reported
  // as "missing".
  bool readType(const Json* json, MemberType& type, const std::string& path) {
    std::string error;
    if (!json) return fail(path, "missing");
    return internal::typeFromJson(*json, type, error) || fail(path, error);
  }

  // Pass 1: create each top-level object, empty, under its id.
  bool declare(const Json& json, const std::string& path) {
    if (!json.is_object()) return fail(path, "expected an object");
    std::int64_t id = 0;
    if (!readId(json, path, id)) return false;
    Object* object = nullptr;
    // The first key found decides the kind, so "string" wins over "class", and "class" over
    // "array".
    if (const Json* text = field(json, "string")) {
      if (!text->is_string()) return fail(path + ".string", "expected a string");
      object = &doc_.addString(text->get<std::string>());
    } else if (field(json, "class")) {
      object = makeClass(json, path);
      if (!object) return false;
    } else if (field(json, "array")) {
      object = makeArray(json, path);
      if (!object) return false;
    } else {
      return fail(path, "needs \"class\", \"array\" or \"string\"");
    }
    // With a repeated id this emplace changes nothing, and the claim that follows fails and ends
    // the read, so pass 2 never sees an id that stands for two objects.
    topLevel_.emplace(id, object);
    return claim(id, *object, path);
  }

  // Both callers have already found "class", which is why name is used without a null check.
  // Members are left to fillMembers.
  ClassObject* makeClass(const Json& json, const std::string& path) {
    const Json* name = field(json, "class");
    const Json* library = field(json, "library");
    // The comma expression records the message through fail and then yields nullptr as the return
    // value.
    if (!name->is_string()) return fail(path + ".class", "expected a string"), nullptr;
    if (library && !library->is_string())
      return fail(path + ".library", "expected a string"), nullptr;
    return &doc_.addClass(name->get<std::string>(), library ? library->get<std::string>() : "");
  }

  ArrayObject* makeArray(const Json& json, const std::string& path) {
    const Json* kindName = field(json, "array");
    const Json* lengths = field(json, "lengths");
    ArrayKind kind{};
    if (*kindName == "Single") {
      kind = ArrayKind::Single;
    } else if (*kindName == "Jagged") {
      kind = ArrayKind::Jagged;
    } else if (*kindName == "Rectangular") {
      kind = ArrayKind::Rectangular;
    } else {
      return fail(path + ".array", "expected Single, Jagged or Rectangular"), nullptr;
    }
    std::vector<std::int32_t> dims;
    if (!lengths || !lengths->is_array() || lengths->empty() || lengths->size() > 32) {
      return fail(path + ".lengths", "expected a list of 1 to 32 lengths"), nullptr;
    }
    for (const Json& l : *lengths) {
      // An unsigned number above 2^63-1 turns negative when read as int64, so the test for
      // negative lengths catches it too.
      if (!l.is_number_integer() || l.get<std::int64_t>() < 0 ||
          l.get<std::int64_t>() > INT32_MAX) {
        return fail(path + ".lengths", "lengths are integers from 0 to 2^31-1"), nullptr;
      }
      dims.push_back(static_cast<std::int32_t>(l.get<std::int64_t>()));
    }
    MemberType elementType;
    if (!readType(field(json, "elementType"), elementType, path + ".elementType")) return nullptr;
    // The array starts without items. Pass 2 appends them once every top-level object has been
    // declared.
    return &doc_.addArray(kind, std::move(dims), std::move(elementType), {});
  }

  // Pass 2: members and elements.
  bool fill(const Json& json, const std::string& path) {
    // The result can be ignored and at() finds the id, because declare has already accepted this
    // same entry in pass 1.
    std::int64_t id = 0;
    (void)readId(json, path, id);
    Object& object = *topLevel_.at(id);
    // A string is neither class nor array and falls through to the end: pass 1 has already given
    // it its text.
    if (auto* c = object.asClass()) return fillMembers(json, *c, path, 0);
    if (auto* a = object.asArray()) {
      const Json* items = field(json, "items");
      if (!items || !items->is_array()) return fail(path + ".items", "expected a list");
      a->mutableItems().reserve(items->size());
      for (std::size_t i = 0; i < items->size(); ++i) {
        // The slot is appended before its value is read, so store can write to it by index and a
        // null or pending value simply leaves it empty.
        a->mutableItems().emplace_back();
        if (!readValue((*items)[i], a->elementType(), *a, i, fmt::format("{}.items[{}]", path, i),
                       0)) {
          return false;
        }
      }
    }
    return true;
  }

  bool fillMembers(const Json& json, ClassObject& c, const std::string& path, std::size_t depth) {
    const Json* members = field(json, "members");
    if (!members || !members->is_array()) return fail(path + ".members", "expected a list");
    for (std::size_t i = 0; i < members->size(); ++i) {
      const Json& m = (*members)[i];
      const std::string at = fmt::format("{}.members[{}]", path, i);
      const Json* name = m.is_object() ? field(m, "name") : nullptr;
      if (!name || !name->is_string()) return fail(at, "needs a string \"name\"");
      // Besides catching mistakes, refusing repeats keeps the member index equal to the position
      // in the list. The member(i) call below and the recorded reference slots depend on that.
      if (c.find(name->get_ref<const std::string&>()))
        return fail(at, "a second member of that name");
      MemberType type;
      if (!readType(field(m, "type"), type, at + ".type")) return false;
      const Json* value = field(m, "value");
      if (!value) return fail(at, "needs a \"value\"");
      // The member is added as null first so that its slot exists when readValue stores into it.
      // type has been moved from here, so the slot type is taken back from c.
      c.set(name->get_ref<const std::string&>(), std::move(type), nullptr);
      if (!readValue(*value, c.member(i).type, c, i, at + ".value", depth)) return false;
    }
    return true;
  }

  // The container must be a class or an array, and the slot must already exist.
  static void store(Object& container, std::size_t slot, Value value) {
    if (auto* c = container.asClass()) {
      c->setValue(slot, std::move(value));
    } else {
      container.asArray()->mutableItems()[slot] = std::move(value);
    }
  }

  // In a primitive slot the type decides how the JSON is read. In other slots the JSON's own form
  // decides: a bare string, or an object told apart by its "ref", "string", "primitive" or "class"
  // key, tested in that order.
  bool readValue(const Json& json, const MemberType& slot, Object& container, std::size_t index,
                 const std::string& path, std::size_t depth) {
    if (json.is_null()) return true;  // the slot already holds null
    std::string error;
    if (slot.isPrimitive()) {
      Value v;
      if (!internal::primitiveFromJson(json, slot.primitive, v, error)) return fail(path, error);
      store(container, index, std::move(v));
      return true;
    }
    if (json.is_string()) {
      // A bare string has no id, so no reference can reach it.
      store(container, index, doc_.addString(json.get<std::string>()));
      return true;
    }
    if (!json.is_object()) return fail(path, "expected null, a string or an object");
    if (const Json* ref = field(json, "ref")) {
      if (!ref->is_number_integer()) return fail(path + ".ref", "expected an id");
      // References are queued even if the target is known already, because a shared string may be
      // declared further on in the document than its first reference.
      pending_.push_back({&container, index, ref->get<std::int64_t>(), path});
      return true;
    }
    if (const Json* text = field(json, "string")) {
      std::int64_t id = 0;
      if (!text->is_string()) return fail(path + ".string", "expected a string");
      if (!readId(json, path, id)) return false;
      StringObject& s = doc_.addString(text->get<std::string>());
      store(container, index, s);
      // The id goes into ids_ but not into topLevel_, so references find the string while "root"
      // does not.
      return claim(id, s, path);
    }
    if (const Json* kind = field(json, "primitive")) {
      // The slot does not fix a primitive type here, so the value names its own, as in
      // {"primitive": "Int32", "value": 5}.
      const auto type =
          kind->is_string() ? primitiveFromName(kind->get<std::string>()) : std::nullopt;
      const Json* value = field(json, "value");
      if (!type) return fail(path + ".primitive", "expected a primitive type name");
      if (!value) return fail(path, "needs a \"value\"");
      Value v;
      if (!internal::primitiveFromJson(*value, *type, v, error))
        return fail(path + ".value", error);
      store(container, index, std::move(v));
      return true;
    }
    if (field(json, "class")) {
      if (depth >= kMaxInlineDepth) {
        return fail(path, fmt::format("value types nested deeper than {}", kMaxInlineDepth));
      }
      ClassObject* c = makeClass(json, path);
      if (!c) return false;
      c->setValueType(true);
      store(container, index, *c);
      return fillMembers(json, *c, path, depth + 1);
    }
    return fail(path,
                "expected {\"ref\"}, {\"id\", \"string\"}, {\"primitive\", \"value\"} or "
                "an inline {\"class\", \"members\"}");
  }

  // Must run after pass 2, when ids_ holds the shared strings as well as the top-level objects.
  bool resolve() {
    for (const Pending& p : pending_) {
      const auto it = ids_.find(p.id);
      if (it == ids_.end()) return fail(p.path, fmt::format("no object has id {}", p.id));
      store(*p.container, p.slot, *it->second);
    }
    return true;
  }

  Document doc_;
  std::unordered_map<std::int64_t, Object*> topLevel_;
  std::unordered_map<std::int64_t, Object*> ids_;  // top-level objects and shared strings
  std::vector<Pending> pending_;
  std::string error_;
};

}  // namespace

// The two try blocks keep malformed text apart from well-formed JSON of the wrong shape, so each
// gets its own message. No JSON exception leaves this function.
Result<Document> fromJson(std::string_view text) {
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::exception& e) {
    return Error{fmt::format("not valid JSON: {}", e.what())};
  }
  try {
    return JsonReader().run(json);
  } catch (const Json::exception& e) {  // a type this reader failed to check first
    return Error{fmt::format("unexpected JSON: {}", e.what())};
  }
}

}  // namespace engine::storage::nrbf
