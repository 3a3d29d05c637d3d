// toJson: the encoder's plan, rendered object by object.
#include "engine/storage/nrbf/Json.h"
#include "engine/storage/nrbf/internal/Encoder.h"
#include "engine/storage/nrbf/internal/JsonValues.h"
#include "engine/storage/nrbf/internal/SlotRules.h"

#include <unordered_map>
#include <unordered_set>

namespace engine::storage::nrbf {
namespace {

using internal::Json;

// Indexed by the numeric value of ArrayKind, so the order here must follow the enum.
constexpr std::string_view kArrayKinds[] = {"Single", "Jagged", "Rectangular"};

// Works in two passes over the plan: every string use is counted first, because the form of a
// string's first appearance depends on whether more will follow. The plan is held by reference and
// must outlive the writer.
class JsonWriter {
 public:
  explicit JsonWriter(const internal::WritePlan& plan) : plan_(plan) {}

  Json run() {
    for (const auto& [object, id] : plan_.topLevel) {
      // Marking it in advance makes any use inside another object a reference to that entry.
      if (object->asString()) written_.insert(object);  // a root string is its own entry
      countStrings(*object);
    }
    Json objects = Json::array();
    for (const auto& [object, id] : plan_.topLevel)
      objects.push_back(entry(*object, id));
    // The first top-level object of the plan is the root, so the plan must not be empty.
    return Json{{"format", "nrbf-document/1"},
                {"root", plan_.topLevel.front().second},
                {"objects", std::move(objects)}};
  }

 private:
  // How often each string is met, in the places the encoder meets it.
  void countStrings(const Object& object) {
    if (const auto* c = object.asClass()) {
      for (std::size_t i = 0; i < c->memberCount(); ++i)
        countSlot(c->member(i).type, c->value(i));
    } else if (const auto* a = object.asArray()) {
      for (const Value& v : a->items())
        countSlot(a->elementType(), v);
    }
  }
  // Follows only objects written in place. Others have their own top-level entry and are counted
  // from there; following them here as well would count their strings twice.
  void countSlot(const MemberType& slot, const Value& value) {
    const Object* object = value.object();
    if (!object) return;
    if (object->asString()) {
      ++uses_[object];
    } else if (internal::isWrittenInPlace(slot, *object)) {
      countStrings(*object);
    }
  }

  std::int32_t idOf(const Object& object) const { return plan_.ids.at(object.documentIndex()); }

  Json entry(const Object& object, std::int32_t id) {
    Json json{{"id", id}};
    if (const auto* s = object.asString()) {
      json["string"] = s->text();
    } else if (const auto* c = object.asClass()) {
      classBody(*c, json);
    } else {
      const ArrayObject& a = *object.asArray();
      json["array"] = kArrayKinds[static_cast<int>(a.arrayKind())];
      json["lengths"] = a.lengths();
      json["elementType"] = internal::typeToJson(a.elementType());
      Json items = Json::array();
      for (const Value& v : a.items())
        items.push_back(value(a.elementType(), v));
      json["items"] = std::move(items);
    }
    return json;
  }

  void classBody(const ClassObject& c, Json& json) {
    json["class"] = c.className();
    if (!c.isSystemClass()) json["library"] = c.library();
    Json members = Json::array();
    for (std::size_t i = 0; i < c.memberCount(); ++i) {
      const MemberInfo& m = c.member(i);
      members.push_back(Json{{"name", m.name},
                             {"type", internal::typeToJson(m.type)},
                             {"value", value(m.type, c.value(i))}});
    }
    json["members"] = std::move(members);
  }

  Json value(const MemberType& slot, const Value& v) {
    if (v.isNull()) return nullptr;
    if (v.isPrimitive()) {
      if (slot.isPrimitive()) return internal::primitiveToJson(v);
      // The slot does not say which primitive it holds, so the type is written beside the value
      // for the reader to use.
      return Json{{"primitive", primitiveName(*v.primitiveType())},
                  {"value", internal::primitiveToJson(v)}};
    }
    const Object& object = *v.object();
    if (const auto* s = object.asString()) {
      // Inserting both tests and marks the string. One used in three slots appears first with "id"
      // and "string", then twice as {"ref"}. One used once is written as bare text, since nothing
      // needs its id.
      if (!written_.insert(s).second) return Json{{"ref", idOf(*s)}};
      if (uses_[s] == 1) return s->text();
      return Json{{"id", idOf(*s)}, {"string", s->text()}};
    }
    if (internal::isWrittenInPlace(slot, object)) {
      // An object written in place gets no id, since it exists only inside its slot.
      Json json = Json::object();
      classBody(*object.asClass(), json);
      return json;
    }
    return Json{{"ref", idOf(object)}};
  }

  const internal::WritePlan& plan_;
  std::unordered_map<const Object*, int> uses_;
  std::unordered_set<const Object*> written_;
};

}  // namespace

// Runs the full encoder to obtain its plan, so a document that cannot be encoded gives the
// encoder's error instead of a dump.
Result<std::string> toJson(const Document& doc) {
  internal::WritePlan plan;
  auto bytes = internal::encodeWithPlan(doc, &plan);
  if (!bytes) return std::move(bytes).takeError();
  // Indents by two spaces and leaves non-ASCII text as UTF-8. With the replace handler, invalid
  // UTF-8 in a string becomes U+FFFD, where the default would throw.
  return JsonWriter(plan).run().dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine::storage::nrbf
