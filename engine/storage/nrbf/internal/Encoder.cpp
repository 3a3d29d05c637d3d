// The writer mirrors .NET's ObjectWriter and BinaryFormatterWriter, because matching bytes
// depend on their bookkeeping:
// - one id counter from 1 for objects, strings, libraries and inline value types; value types
//   take the negated counter; meeting a known object again still advances the counter, except
//   when it is the very object met last (the writer caches the previous lookup);
// - reference objects are written at top level in first-met order, strings inline;
// - a library record goes out the first time a type of that library is looked up: for the root,
//   for every non-primitive, non-string member just before its class record is written, for an
//   array's element type, and for each newly scheduled object;
// - a class name already written with the same members becomes a ClassWithId;
// - nulls in arrays are gathered into runs and flushed before the next record.
#include "engine/storage/nrbf/internal/Encoder.h"

#include "engine/storage/nrbf/Codec.h"
#include "engine/storage/nrbf/internal/ByteIo.h"
#include "engine/storage/nrbf/internal/PrimitiveIo.h"
#include "engine/storage/nrbf/internal/RecordType.h"
#include "engine/storage/nrbf/internal/SlotRules.h"
#include "engine/storage/nrbf/internal/TypeNameCheck.h"
#include "engine/storage/nrbf/internal/Utf8.h"

#include <deque>
#include <fmt/format.h>
#include <string_view>

namespace engine::storage::nrbf::internal {
namespace {

// Value types nested in value types; deeper means a struct contains itself.
constexpr int kMaxInlineDepth = 64;

// Stands for the library name strings .NET passes through the id lookup: never a real object.
constexpr char kLibraryLookup = 0;

void writeRecordType(ByteWriter& out, RecordType type) {
  out.byte(static_cast<std::uint8_t>(type));
}

class Writer {
 public:
  explicit Writer(WritePlan* plan) : plan_(plan) {}

  Result<std::vector<std::uint8_t>> run(const Document& doc) {
    const Object* root = doc.root();
    if (!root) return Error{"the document has no root"};
    doc_ = &doc;
    if (!doc.owns(*root)) return Error{"the root is an object of another document"};
    // Ids by document index; a save's records take 25 bytes each on average.
    ids_.assign(doc.objectCount(), 0);
    out_.bytes().reserve(doc.objectCount() * 32);
    bool isNew = false;
    const std::int32_t rootId = idFor(root, isNew);
    writeRecordType(out_, RecordType::SerializedStreamHeader);
    out_.write(rootId);
    out_.write(std::int32_t{-1});
    out_.write(std::int32_t{1});
    out_.write(std::int32_t{0});
    queue_.emplace_back(root, rootId);
    bool isRoot = true;
    while (!queue_.empty()) {
      auto [object, id] = queue_.front();
      queue_.pop_front();
      // Objects met as members had their library looked up when they were scheduled.
      if (isRoot && !ensureLibrary(libraryOf(*object))) return Error{error_};
      isRoot = false;
      if (plan_) plan_->topLevel.emplace_back(object, id);
      if (!writeTopLevel(*object, id)) return Error{error_};
    }
    writeRecordType(out_, RecordType::MessageEnd);
    if (plan_) plan_->ids = ids_;
    return std::move(out_.bytes());
  }

 private:
  // Where a value sits, for error messages.
  struct Slot {
    const ClassObject* owner = nullptr;
    const ArrayObject* array = nullptr;
    std::size_t index = 0;
  };

  bool fail(const Slot& slot, std::string_view message) {
    if (slot.owner) {
      error_ = fmt::format("{}.{}: {}", slot.owner->className(),
                           slot.owner->member(slot.index).name, message);
    } else {
      error_ = fmt::format("element {} of an array of {}: {}", slot.index,
                           slot.array->elementType().describe(), message);
    }
    return false;
  }
  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  // ---- ids and libraries ----------------------------------------------------------------------

  std::int32_t idFor(const Object* object, bool& isNew) {
    if (object == previous_) {
      isNew = false;
      return previousId_;
    }
    std::int32_t& id = ids_[object->documentIndex()];
    isNew = id == 0;
    if (isNew) id = counter_++;
    previous_ = object;
    previousId_ = id;
    return id;
  }

  static std::string_view libraryOf(const Object& object) {
    if (const auto* c = object.asClass()) return c->library();
    if (const auto* a = object.asArray()) return a->library();
    return {};
  }

  // Looks up a library's id, writing its BinaryLibrary record the first time. .NET's own types
  // have none (id 0). False when the name cannot be written.
  bool ensureLibrary(std::string_view library, std::int32_t* idOut = nullptr) {
    std::int32_t id = 0;
    if (!library.empty()) {
      if (auto it = libraries_.find(library); it != libraries_.end()) {
        id = it->second;
      } else {
        if (auto problem = checkLibraryName(library)) {
          return fail(fmt::format("library '{}': {}", library, *problem));
        }
        id = counter_++;
        previous_ = &kLibraryLookup;
        previousId_ = id;
        flushNulls();
        writeRecordType(out_, RecordType::BinaryLibrary);
        out_.write(id);
        out_.lengthPrefixed(library);
        libraries_.emplace(library, id);
      }
    }
    if (idOut) *idOut = id;
    return true;
  }

  // Gives a reference object its id; a new one joins the queue of top-level records.
  bool schedule(const Object& object, std::int32_t& id) {
    bool isNew = false;
    id = idFor(&object, isNew);
    if (isNew) {
      if (!ensureLibrary(libraryOf(object))) return false;
      queue_.emplace_back(&object, id);
    }
    return true;
  }

  void flushNulls() {
    if (pendingNulls_ == 0) return;
    if (pendingNulls_ == 1) {
      writeRecordType(out_, RecordType::ObjectNull);
    } else if (pendingNulls_ < 256) {
      writeRecordType(out_, RecordType::ObjectNullMultiple256);
      out_.byte(static_cast<std::uint8_t>(pendingNulls_));
    } else {
      writeRecordType(out_, RecordType::ObjectNullMultiple);
      out_.write(pendingNulls_);
    }
    pendingNulls_ = 0;
  }

  void writeReference(std::int32_t id) {
    flushNulls();
    writeRecordType(out_, RecordType::MemberReference);
    out_.write(id);
  }

  // ---- records --------------------------------------------------------------------------------

  bool writeTopLevel(const Object& object, std::int32_t id) {
    if (const auto* c = object.asClass()) return writeClass(*c, id, 0);
    if (const auto* a = object.asArray()) return writeArray(*a, id);
    return writeString(*object.asString(), id, true);
  }

  bool writeString(const StringObject& s, std::int32_t id, bool isNew) {
    if (!isNew) {
      writeReference(id);
      return true;
    }
    if (!isValidUtf8(s.text())) return fail("a string is not valid UTF-8");
    if (s.text().size() > INT32_MAX) return fail("a string is longer than 2^31-1 bytes");
    flushNulls();
    writeRecordType(out_, RecordType::BinaryObjectString);
    out_.write(id);
    out_.lengthPrefixed(s.text());
    return true;
  }

  bool checkMemberType(const MemberType& type, std::string_view what) {
    switch (type.binaryType) {
      case BinaryType::Class:
        if (type.library.empty()) return fail(fmt::format("{} is a Class without library", what));
        [[fallthrough]];
      case BinaryType::SystemClass:
        if (auto problem = checkTypeName(type.typeName, {})) {
          return fail(fmt::format("{} type '{}': {}", what, type.typeName, *problem));
        }
        return true;
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        return isValidPrimitiveCode(static_cast<std::uint8_t>(type.primitive)) ||
               fail(fmt::format("{} has an invalid primitive type", what));
      default:
        return true;
    }
  }

  void writeTypeInfo(const MemberType& type) {
    switch (type.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        out_.byte(static_cast<std::uint8_t>(type.primitive));
        break;
      case BinaryType::SystemClass:
        out_.lengthPrefixed(type.typeName);
        break;
      case BinaryType::Class:
        out_.lengthPrefixed(type.typeName);
        out_.write(libraries_.at(type.library));
        break;
      default:
        break;
    }
  }

  bool checkClassInfo(const ClassInfo& info) {
    if (auto problem = checkTypeName(info.name, {})) {
      return fail(fmt::format("class name '{}': {}", info.name, *problem));
    }
    for (const MemberInfo& m : info.members) {
      if (!checkMemberType(m.type, fmt::format("{}.{}", info.name, m.name))) return false;
    }
    return true;
  }

  bool writeClassHeader(const ClassObject& c, std::int32_t id) {
    const ClassInfo& info = c.info();
    flushNulls();
    auto known = metadata_.find(info.name);
    if (known != metadata_.end() && (known->second.info == &info || *known->second.info == info)) {
      writeRecordType(out_, RecordType::ClassWithId);
      out_.write(id);
      out_.write(known->second.id);
      return true;
    }
    // A full record: checked once here, its repeats are equal to it.
    std::int32_t ownLibrary = 0;
    if (!checkClassInfo(info) || !ensureLibrary(info.library, &ownLibrary)) return false;
    for (const MemberInfo& m : info.members) {
      if (m.type.binaryType == BinaryType::Class && !ensureLibrary(m.type.library)) return false;
    }
    writeRecordType(out_, c.isSystemClass() ? RecordType::SystemClassWithMembersAndTypes
                                            : RecordType::ClassWithMembersAndTypes);
    out_.write(id);
    out_.lengthPrefixed(info.name);
    out_.write(static_cast<std::int32_t>(info.members.size()));
    for (const MemberInfo& m : info.members)
      out_.lengthPrefixed(m.name);
    for (const MemberInfo& m : info.members) {
      out_.byte(static_cast<std::uint8_t>(m.type.binaryType));
    }
    for (const MemberInfo& m : info.members)
      writeTypeInfo(m.type);
    if (!c.isSystemClass()) out_.write(ownLibrary);
    // Only the first layout under a name is remembered, as .NET does.
    if (known == metadata_.end()) metadata_.emplace(info.name, Metadata{id, &info});
    return true;
  }

  bool writeClass(const ClassObject& c, std::int32_t id, int depth) {
    if (depth > kMaxInlineDepth) {
      return fail(
          fmt::format("value types nested deeper than {} in {}", kMaxInlineDepth, c.className()));
    }
    // .NET looks up the library of every member's type before it writes the record.
    for (std::size_t i = 0; i < c.memberCount(); ++i) {
      const MemberType& type = c.member(i).type;
      if (type.binaryType == BinaryType::Primitive || type.binaryType == BinaryType::String) {
        continue;
      }
      const Object* value = c.value(i).object();
      const std::string_view library =
          value ? libraryOf(*value)
                : (type.binaryType == BinaryType::Class ? std::string_view(type.library) : "");
      if (!ensureLibrary(library)) return false;
    }
    if (!writeClassHeader(c, id)) return false;
    for (std::size_t i = 0; i < c.memberCount(); ++i) {
      if (!writeSlot(c.member(i).type, c.value(i), {&c, nullptr, i}, depth)) return false;
    }
    return true;
  }

  bool writeSlot(const MemberType& type, const Value& value, const Slot& slot, int depth) {
    const bool inArray = slot.array != nullptr;
    if (value.isNull()) {
      if (type.isPrimitive()) return fail(slot, "null where a primitive is declared");
      if (inArray) {
        ++pendingNulls_;
      } else {
        flushNulls();
        writeRecordType(out_, RecordType::ObjectNull);
      }
      return true;
    }
    if (auto primitive = value.primitiveType()) {
      std::string error;
      if (type.isPrimitive()) {
        flushNulls();
        return writePrimitive(out_, type.primitive, value, error) || fail(slot, error);
      }
      if (type.binaryType != BinaryType::Object && type.binaryType != BinaryType::SystemClass) {
        return fail(slot,
                    fmt::format("declared {} but holds {}", type.describe(), value.describe()));
      }
      flushNulls();
      writeRecordType(out_, RecordType::MemberPrimitiveTyped);
      out_.byte(static_cast<std::uint8_t>(*primitive));
      return writePrimitive(out_, *primitive, value, error) || fail(slot, error);
    }
    const Object& object = *value.object();
    if (!doc_->owns(object)) return fail(slot, "refers to an object of another document");
    if (!mayHold(type, object)) {
      return fail(slot, fmt::format("declared {} but holds {}", type.describe(), value.describe()));
    }
    if (const auto* s = object.asString()) {
      bool isNew = false;
      const std::int32_t id = idFor(s, isNew);
      return writeString(*s, id, isNew);
    }
    if (isWrittenInPlace(type, object)) {
      if (!inPlaceKindMatches(type, *object.asClass())) {
        return fail(slot, fmt::format("declared {} but holds the value type {}", type.describe(),
                                      object.asClass()->className()));
      }
      return writeClass(*object.asClass(), -(counter_++), depth + 1);  // the negated counter
    }
    std::int32_t id = 0;
    if (!schedule(object, id)) return false;
    writeReference(id);
    return true;
  }

  bool checkArrayShape(const ArrayObject& a) {
    const auto& lengths = a.lengths();
    const bool rectangular = a.arrayKind() == ArrayKind::Rectangular;
    if (lengths.empty() || lengths.size() > 32 || rectangular == (lengths.size() == 1)) {
      return fail(fmt::format("an array of kind {} cannot have rank {}",
                              static_cast<int>(a.arrayKind()), lengths.size()));
    }
    std::uint64_t product = 1;
    for (std::int32_t length : lengths) {
      if (length < 0) return fail("an array with a negative length");
      // Saturate: the product only has to be compared with the element count.
      constexpr std::uint64_t kCap = std::uint64_t{1} << 40;
      product = length != 0 && product > kCap / length ? kCap : product * length;
    }
    if (product != a.size()) {
      return fail(
          fmt::format("an array whose lengths give {} elements holds {}", product, a.size()));
    }
    if (a.arrayKind() == ArrayKind::Jagged && !a.elementType().isArrayType()) {
      return fail("a jagged array whose elements are not arrays");
    }
    return checkMemberType(a.elementType(), "an array element");
  }

  bool writeArray(const ArrayObject& a, std::int32_t id) {
    if (!checkArrayShape(a)) return false;
    const MemberType& element = a.elementType();
    if (!element.isPrimitive() &&
        !ensureLibrary(element.binaryType == BinaryType::Class ? element.library : "")) {
      return false;
    }
    flushNulls();
    const bool single = a.arrayKind() == ArrayKind::Single;
    const auto length = static_cast<std::int32_t>(a.size());
    if (single && element.isPrimitive()) {
      writeRecordType(out_, RecordType::ArraySinglePrimitive);
      out_.write(id);
      out_.write(length);
      out_.byte(static_cast<std::uint8_t>(element.primitive));
    } else if (single && element.binaryType == BinaryType::String) {
      writeRecordType(out_, RecordType::ArraySingleString);
      out_.write(id);
      out_.write(length);
    } else if (single && element.binaryType == BinaryType::Object) {
      writeRecordType(out_, RecordType::ArraySingleObject);
      out_.write(id);
      out_.write(length);
    } else {
      writeRecordType(out_, RecordType::BinaryArray);
      out_.write(id);
      out_.byte(static_cast<std::uint8_t>(a.arrayKind()));
      out_.write(static_cast<std::int32_t>(a.rank()));
      for (std::int32_t l : a.lengths())
        out_.write(l);
      out_.byte(static_cast<std::uint8_t>(element.binaryType));
      writeTypeInfo(element);
    }
    if (element.isPrimitive()) return writePrimitiveElements(a);
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!writeSlot(element, a[i], {nullptr, &a, i}, 0)) return false;
    }
    flushNulls();
    return true;
  }

  bool writePrimitiveElements(const ArrayObject& a) {
    std::string error;
    if (a.elementType().primitive == PrimitiveType::Char) {
      return writeCharArray(out_, a.items(), error) || fail(error);
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!writePrimitive(out_, a.elementType().primitive, a[i], error)) {
        return fail({nullptr, &a, i}, error);
      }
    }
    return true;
  }

  struct Metadata {
    std::int32_t id;
    const ClassInfo* info;
  };

  WritePlan* plan_;
  ByteWriter out_;
  std::int32_t counter_ = 1;
  const void* previous_ = nullptr;  // the last object looked up, or the library token
  std::int32_t previousId_ = 0;
  const Document* doc_ = nullptr;
  std::vector<std::int32_t> ids_;  // by document index; 0 before the object has one
  std::unordered_map<std::string_view, std::int32_t> libraries_;  // names live in the document
  std::unordered_map<std::string_view, Metadata> metadata_;
  std::deque<std::pair<const Object*, std::int32_t>> queue_;
  std::int32_t pendingNulls_ = 0;
  std::string error_;
};

}  // namespace

Result<std::vector<std::uint8_t>> encodeWithPlan(const Document& doc, WritePlan* plan) {
  return Writer(plan).run(doc);
}

}  // namespace engine::storage::nrbf::internal

namespace engine::storage::nrbf {

Result<std::vector<std::uint8_t>> encode(const Document& doc) {
  return internal::encodeWithPlan(doc, nullptr);
}

}  // namespace engine::storage::nrbf
