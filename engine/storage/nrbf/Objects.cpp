/*
 * Gives typed access to the values of a graph and keeps each class object in step with its
 * description. A ClassObject holds its values in values_ and their names and types in a ClassInfo
 * that other objects may share; position i in one belongs to position i in the other, and set
 * keeps it so. The getters go through lookup and report a missing member or a wrong kind as an
 * Error rather than asserting. When set is given no type, declarationOf infers one from the value,
 * with typeAsMember naming the array types.
 */
#include "engine/storage/nrbf/Objects.h"

#include "engine/storage/internal/Assert.h"
#include "engine/storage/nrbf/Shapes.h"
#include "engine/storage/nrbf/internal/BlockCache.h"
#include "engine/storage/nrbf/internal/ClassLayouts.h"

#include <fmt/format.h>

namespace engine::storage::nrbf {

// ---- Value ------------------------------------------------------------------------------------

std::optional<PrimitiveType> Value::primitiveType() const {
  if (!isPrimitive()) return std::nullopt;
  // Alternatives 1..15 are the primitive kinds in order; the wire codes skip the unused 4.
  const auto index = static_cast<int>(storage_.index());
  // Index 3 stays 3, 4 becomes 5 and 15 becomes 16. Reordering the alternatives of storage_ would
  // change the codes given here.
  return static_cast<PrimitiveType>(index < 4 ? index : index + 1);
}

// A null value, a primitive and an object of another kind all give a null pointer here, so callers
// that accept null members test isNull() first, as getClass does.
const ClassObject* Value::asClass() const {
  return isObject() ? object()->asClass() : nullptr;
}
const StringObject* Value::asString() const {
  return isObject() ? object()->asString() : nullptr;
}
const ArrayObject* Value::asArray() const {
  return isObject() ? object()->asArray() : nullptr;
}
ClassObject* Value::asClass() {
  return isObject() ? object()->asClass() : nullptr;
}
ArrayObject* Value::asArray() {
  return isObject() ? object()->asArray() : nullptr;
}

std::string Value::describe() const {
  if (isNull()) return "null";
  if (auto type = primitiveType()) return std::string(primitiveName(*type));
  // Qualified because the member function of the same name hides the free one.
  return nrbf::describe(*object());
}

std::string describe(const Object& object) {
  if (object.asString()) return "String";
  if (const auto* c = object.asClass()) return "class " + c->className();
  // What is neither a string nor a class is taken for an array; another Kind would need its own
  // branch, or asArray() would give null here.
  return "array of " + object.asArray()->elementType().describe();
}

// ---- Object -----------------------------------------------------------------------------------

const ClassObject* Object::asClass() const {
  // The cast relies on the tag alone, so each constructor must pass the Kind that matches its own
  // type.
  return kind_ == Kind::Class ? static_cast<const ClassObject*>(this) : nullptr;
}
const StringObject* Object::asString() const {
  return kind_ == Kind::String ? static_cast<const StringObject*>(this) : nullptr;
}
const ArrayObject* Object::asArray() const {
  return kind_ == Kind::Array ? static_cast<const ArrayObject*>(this) : nullptr;
}
ClassObject* Object::asClass() {
  return kind_ == Kind::Class ? static_cast<ClassObject*>(this) : nullptr;
}
ArrayObject* Object::asArray() {
  return kind_ == Kind::Array ? static_cast<ArrayObject*>(this) : nullptr;
}

// The index serves for values_ as well as members. The search is linear and the first match wins.
std::optional<std::size_t> ClassInfo::indexOf(std::string_view member) const {
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i].name == member) return i;
  }
  return std::nullopt;
}

// ---- ClassObject ------------------------------------------------------------------------------

namespace {

MemberType declarationOf(const Value& value) {
  GAPSHOT_STORAGE_ASSERT(!value.isNull(),
                         "a null member has no type to infer: use set(name, type, nullptr)");
  if (auto type = value.primitiveType()) return MemberType::ofPrimitive(*type);
  // Reached only where NDEBUG compiles the assertion out: a null is then declared as Object.
  if (value.isNull()) return MemberType::object();
  if (value.asString()) return MemberType::string();
  if (const auto* c = value.asClass()) {
    return c->isSystemClass() ? MemberType::systemClass(c->className())
                              : MemberType::userClass(c->className(), c->library());
  }
  return value.asArray()->typeAsMember();
}

}  // namespace

ClassObject::ClassObject(std::shared_ptr<ClassInfo> info, bool valueType,
                         std::pmr::memory_resource* memory, internal::ClassLayouts* layouts)
    : Object(Kind::Class),
      info_(std::move(info)),
      values_(memory),
      layouts_(layouts),
      valueType_(valueType) {
  // Gives each member already in the description a slot, so find and set can index values_ without
  // a range check.
  values_.resize(info_->members.size());
}

// The pointer goes stale when a later set adds a member and values_ has to grow.
const Value* ClassObject::find(std::string_view name) const {
  auto index = info_->indexOf(name);
  return index ? &values_[*index] : nullptr;
}

// Also redeclares an existing member: one declared Object that is set to a string becomes String.
// Pass the type explicitly to keep the declaration.
ClassObject& ClassObject::set(std::string_view name, Value value) {
  // Must be worked out before value is moved from in the next call.
  MemberType type = declarationOf(value);
  return set(name, std::move(type), std::move(value));
}

ClassObject& ClassObject::set(std::string_view name, MemberType type, Value value) {
  if (auto index = info_->indexOf(name)) {
    if (!(info_->members[*index].type == type)) {
      // The description may be shared, and changing it in place would change the declared type in
      // the other objects too. The index stays valid, as the copy keeps the order.
      ensureOwnInfo();
      info_->members[*index].type = std::move(type);
    }
    values_[*index] = std::move(value);
    return *this;
  }
  // With layouts, the object switches to a shared description that has the extra member; with
  // none, or when withMember gives null, it extends a copy of its own. type is not moved in this
  // call because the fallback still needs it.
  if (auto shared = layouts_ ? layouts_->withMember(*info_, name, type) : nullptr) {
    info_ = std::move(shared);
  } else {
    ensureOwnInfo();
    info_->members.push_back({std::string(name), std::move(type)});
  }
  // Goes last, matching the new member's place at the end of the description: a second member gets
  // index 1 in both lists.
  values_.push_back(std::move(value));
  return *this;
}

void ClassObject::ensureOwnInfo() {
  // A count of 1 means that no one else holds the description, so it can be changed without a
  // copy.
  if (info_.use_count() != 1) info_ = std::make_shared<ClassInfo>(*info_);
}

Result<const Value*> ClassObject::lookup(std::string_view name) const {
  if (const Value* v = find(name)) return v;
  return Error{fmt::format("{} has no member '{}'", className(), name)};
}

// Produces text such as "LevelSaveData.levelId is String, not Int32".
Error ClassObject::wrongKind(std::string_view name, const Value& value,
                             std::string_view expected) const {
  return Error{fmt::format("{}.{} is {}, not {}", className(), name, value.describe(), expected)};
}

template <PrimitiveValue T>
Result<T> ClassObject::get(std::string_view name) const {
  auto found = lookup(name);
  if (!found) return std::move(found).takeError();
  // The value is read through a pointer to T, so nothing is converted: asking an Int16 member for
  // an int32 ends in the error below.
  if (const T* v = (*found)->template get<T>()) return *v;
  return wrongKind(name, **found, primitiveName(primitiveTypeOf<T>()));
}

// Three outcomes: an Error for a missing member or another kind, an empty optional for null, else
// a view of the text held by the StringObject, which lasts no longer than the document.
Result<std::optional<std::string_view>> ClassObject::getString(std::string_view name) const {
  auto found = lookup(name);
  if (!found) return std::move(found).takeError();
  const Value& v = **found;
  if (v.isNull()) return std::optional<std::string_view>{};
  if (const auto* s = v.asString()) return std::optional<std::string_view>{s->text()};
  return wrongKind(name, v, "String");
}

Result<const ClassObject*> ClassObject::getClass(std::string_view name) const {
  auto found = lookup(name);
  if (!found) return std::move(found).takeError();
  const Value& v = **found;
  // Null is a success here, so callers must check the pointer as well as the Result.
  if (v.isNull()) return static_cast<const ClassObject*>(nullptr);
  if (const auto* c = v.asClass()) return c;
  return wrongKind(name, v, "a class");
}

Result<const ArrayObject*> ClassObject::getArray(std::string_view name) const {
  auto found = lookup(name);
  if (!found) return std::move(found).takeError();
  const Value& v = **found;
  if (v.isNull()) return static_cast<const ArrayObject*>(nullptr);
  if (const auto* a = v.asArray()) return a;
  return wrongKind(name, v, "an array");
}

// An enum is held as a class record whose number sits in the member "value__", and T must be
// exactly the type stored there. Unlike in getClass, a null member is an error.
template <PrimitiveValue T>
Result<T> ClassObject::getEnum(std::string_view name) const {
  auto found = lookup(name);
  if (!found) return std::move(found).takeError();
  const auto* record = (*found)->asClass();
  if (!record) return wrongKind(name, **found, "an enum");
  auto value = record->template get<T>("value__");
  if (!value) return Error{fmt::format("{}.{}: {}", className(), name, value.error())};
  return value;
}

Result<std::span<const Value>> ClassObject::getList(std::string_view name) const {
  auto found = lookup(name);
  if (!found) return std::move(found).takeError();
  const Value& v = **found;
  // A null list reads as an empty one; callers that must tell them apart have to look at the value
  // through find.
  if (v.isNull()) return std::span<const Value>{};
  const auto* list = v.asClass();
  if (!list) return wrongKind(name, v, "a list");
  auto items = listItems(*list);
  if (!items) return Error{fmt::format("{}.{}: {}", className(), name, items.error())};
  return items;
}

#define GAPSHOT_NRBF_INSTANTIATE(T)                               \
  template Result<T> ClassObject::get<T>(std::string_view) const; \
  template Result<T> ClassObject::getEnum<T>(std::string_view) const;
// The two templates are defined in this source file, so other files can link only to the types
// listed here; a further primitive type needs its own line.
GAPSHOT_NRBF_INSTANTIATE(bool)
GAPSHOT_NRBF_INSTANTIATE(std::uint8_t)
GAPSHOT_NRBF_INSTANTIATE(char16_t)
GAPSHOT_NRBF_INSTANTIATE(Decimal)
GAPSHOT_NRBF_INSTANTIATE(double)
GAPSHOT_NRBF_INSTANTIATE(std::int16_t)
GAPSHOT_NRBF_INSTANTIATE(std::int32_t)
GAPSHOT_NRBF_INSTANTIATE(std::int64_t)
GAPSHOT_NRBF_INSTANTIATE(std::int8_t)
GAPSHOT_NRBF_INSTANTIATE(float)
GAPSHOT_NRBF_INSTANTIATE(TimeSpan)
GAPSHOT_NRBF_INSTANTIATE(DateTime)
GAPSHOT_NRBF_INSTANTIATE(std::uint16_t)
GAPSHOT_NRBF_INSTANTIATE(std::uint32_t)
GAPSHOT_NRBF_INSTANTIATE(std::uint64_t)
#undef GAPSHOT_NRBF_INSTANTIATE

// ---- ArrayObject ------------------------------------------------------------------------------

ArrayObject::ArrayObject(ArrayKind kind, std::vector<std::int32_t> lengths, MemberType elementType,
                         std::vector<Value> items)
    : Object(Kind::Array),
      kind_(kind),
      lengths_(std::move(lengths)),
      elementType_(std::move(elementType)),
      items_(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()),
             &internal::BlockCache::instance()) {}

// Gives the type a member would need to hold this array. Single arrays of strings, objects and
// most primitives have their own BinaryType; the others are named by element type plus brackets,
// so a jagged array of Int32 arrays becomes "System.Int32[][]".
MemberType ArrayObject::typeAsMember() const {
  const MemberType& e = elementType_;
  // This kind_ is the ArrayKind of ArrayObject, not the tag of the same name in Object.
  if (kind_ == ArrayKind::Single) {
    switch (e.binaryType) {
      case BinaryType::String:
        return MemberType::stringArray();
      case BinaryType::Object:
        return MemberType::objectArray();
      case BinaryType::Primitive:
        // .NET declares only arrays of the CLR primitives as PrimitiveArray; decimal, DateTime
        // and TimeSpan arrays are declared as system classes.
        if (e.primitive != PrimitiveType::Decimal && e.primitive != PrimitiveType::DateTime &&
            e.primitive != PrimitiveType::TimeSpan) {
          return MemberType::primitiveArray(e.primitive);
        }
        break;
      default:
        break;
    }
  }
  std::string name = e.dotNetTypeName();
  if (kind_ == ArrayKind::Rectangular) {
    name += '[';
    // One comma fewer than the rank: two lengths give "[,]", three give "[,,]". The empty test
    // keeps the unsigned size from wrapping around at 0 - 1.
    name.append(lengths_.empty() ? 0 : lengths_.size() - 1, ',');
    name += ']';
  } else {
    name += "[]";
  }
  // An array of a user class belongs to the library of its elements, so that name has to go along.
  if (e.binaryType == BinaryType::Class) return MemberType::userClass(std::move(name), e.library);
  return MemberType::systemClass(std::move(name));
}

const std::string& ArrayObject::library() const {
  // The function returns a reference, so the empty result needs an object that outlives the call.
  static const std::string none;
  return elementType_.binaryType == BinaryType::Class ? elementType_.library : none;
}

}  // namespace engine::storage::nrbf
