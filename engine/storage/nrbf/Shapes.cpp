/*
 * Assembles .NET-shaped records out of Document classes and arrays, and checks those shapes again
 * on the way back. Builders allocate through the Document they are given and return references to
 * objects it owns, so a result must not outlive its document. Members are appended in the order of
 * the set calls, which makes that order part of the record's shape. Readers match the exact class
 * name first, then the member's exact primitive type, and report a mismatch as an Error, whereas
 * builders assert their preconditions.
 */
#include "engine/storage/nrbf/Shapes.h"

#include "engine/storage/internal/Assert.h"

#include <fmt/format.h>

namespace engine::storage::nrbf {
namespace {

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";

// List<T>.Add grows an empty list to 4 slots, then doubles.
std::int32_t capacityAfterAdds(std::int32_t count) {
  if (count == 0) return 0;
  std::int64_t capacity = 4;
  while (capacity < count)
    capacity *= 2;
  return static_cast<std::int32_t>(std::min<std::int64_t>(capacity, INT32_MAX));
}

// default(T) for the unused tail of a primitive list.
Value zeroOf(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
      return false;
    case PrimitiveType::Byte:
      return std::uint8_t{0};
    case PrimitiveType::Char:
      return char16_t{0};
    case PrimitiveType::Decimal:
      // Decimal is kept as text, so its zero needs a digit; an empty text would fail
      // Decimal::isValidText.
      return Decimal{"0"};
    case PrimitiveType::Double:
      return 0.0;
    case PrimitiveType::Int16:
      return std::int16_t{0};
    case PrimitiveType::Int32:
      return std::int32_t{0};
    case PrimitiveType::Int64:
      return std::int64_t{0};
    case PrimitiveType::SByte:
      return std::int8_t{0};
    case PrimitiveType::Single:
      return 0.0f;
    case PrimitiveType::TimeSpan:
      return TimeSpan{};
    case PrimitiveType::DateTime:
      return DateTime{};
    case PrimitiveType::UInt16:
      return std::uint16_t{0};
    case PrimitiveType::UInt32:
      return std::uint32_t{0};
    case PrimitiveType::UInt64:
      return std::uint64_t{0};
  }
  // Reached when the value matches no enumerator; such a type gets null as its filler.
  return nullptr;
}

std::string describeRoot(const Document& doc) {
  const Object* root = doc.root();
  if (!root) return "nothing";
  return describe(*root);
}

template <PrimitiveValue T>
Result<T> unboxed(const Document& doc, std::string_view typeName, std::string_view member) {
  const Object* root = doc.root();
  const ClassObject* box = root ? root->asClass() : nullptr;
  // The library must be empty too: a class that merely shares the name System.Int32 but comes from
  // another assembly is refused.
  if (!box || box->className() != typeName || !box->isSystemClass()) {
    return Error{fmt::format("the document holds {}, not {}", describeRoot(doc),
                             primitiveName(primitiveTypeOf<T>()))};
  }
  return box->get<T>(member);
}

}  // namespace

std::string listTypeName(const MemberType& element) {
  return fmt::format("{}{}, {}]]", kListPrefix, element.dotNetTypeName(), element.owningLibrary());
}

ClassObject& addList(Document& doc, const MemberType& element, std::vector<Value> items,
                     const ListOptions& options) {
  // Taken before the padding and the move below, since afterwards items no longer tells how many
  // real entries there were.
  const auto size = static_cast<std::int32_t>(items.size());
  const std::int32_t capacity = options.capacity.value_or(capacityAfterAdds(size));
  GAPSHOT_STORAGE_ASSERT(capacity >= size, "a list's capacity cannot be below its item count");
  ArrayObject* array = nullptr;
  // An empty list with no explicit capacity lands here and points at the document's shared empty
  // array instead of adding one of its own.
  if (capacity == 0) {
    array = &doc.sharedEmptyArray(element);
  } else {
    // Pads the tail up to the capacity: three Int32 items become four slots, the last an Int32 0,
    // with _size still 3. Slots of non-primitive elements are padded with null.
    items.resize(capacity, element.isPrimitive() ? zeroOf(element.primitive) : Value{});
    array = &doc.addArray(element, std::move(items));
  }
  ClassObject& list = doc.addClass(listTypeName(element));
  list.set("_items", *array).set("_size", size).set("_version", options.version.value_or(size));
  return list;
}

// The returned span views the array's own storage, so it is valid only while that array lives and
// its items are not resized.
Result<std::span<const Value>> listItems(const ClassObject& list) {
  if (!list.className().starts_with(kListPrefix)) {
    return Error{fmt::format("{} is not a List`1", list.className())};
  }
  auto items = list.getArray("_items");
  if (!items) return std::move(items).takeError();
  // getArray succeeds with nullptr for a null member, so this needs a check separate from the
  // error above.
  if (!*items) return Error{"List`1._items is null"};
  auto size = list.get<std::int32_t>("_size");
  if (!size) return std::move(size).takeError();
  const ArrayObject& array = **items;
  // The sign is tested before the cast, as a negative _size would turn into a huge unsigned
  // number. A _size equal to the slot count is legal and means a full list.
  if (*size < 0 || static_cast<std::size_t>(*size) > array.size()) {
    return Error{fmt::format("List`1._size {} is outside its {} slots", *size, array.size())};
  }
  return array.items().first(static_cast<std::size_t>(*size));
}

ClassObject& addEnum(Document& doc, std::string typeName, std::string library, Value underlying) {
  GAPSHOT_STORAGE_ASSERT(underlying.isPrimitive(), "an enum's value__ is an integer primitive");
  ClassObject& value = doc.addClass(std::move(typeName), std::move(library));
  // Marks the record as a value type so that it is written inline in the member or element holding
  // it, not as a referenced top-level object.
  value.setValueType(true);
  value.set("value__", std::move(underlying));
  return value;
}

ClassObject& addBoxed(Document& doc, const Value& primitive) {
  const auto type = primitive.primitiveType();
  // Rules out null and object references as well, which have no primitive type; the dereference of
  // type at the end relies on this.
  GAPSHOT_STORAGE_ASSERT(type && *type != PrimitiveType::Decimal,
                         "only primitives other than Decimal can be boxed");
  if (const auto* d = primitive.get<DateTime>()) {
    ClassObject& box = doc.addClass("System.DateTime");
    // Both members derive from the same value: ticks is the plain signed count, while dateData is
    // unsigned and also packs the kind into its top two bits. A Utc value thus has 1 << 62 added
    // in dateData but not in ticks.
    box.set("ticks", d->ticks).set("dateData", d->raw());
    return box;
  }
  if (const auto* t = primitive.get<TimeSpan>()) {
    return doc.addClass("System.TimeSpan").set("_ticks", t->ticks);
  }
  return doc.addClass(std::string(primitiveSystemTypeName(*type))).set("m_value", primitive);
}

Document singleValueDocument(const Value& primitive) {
  Document doc;
  doc.setRoot(addBoxed(doc, primitive));
  return doc;
}

Document singleStringDocument(std::string text) {
  Document doc;
  doc.setRoot(doc.addString(std::move(text)));
  return doc;
}

template <class T>
Result<T> readSingleValue(const Document& doc) {
  if constexpr (std::same_as<T, std::string>) {
    const Object* root = doc.root();
    if (const auto* s = root ? root->asString() : nullptr) return s->text();
    return Error{fmt::format("the document holds {}, not String", describeRoot(doc))};
  } else if constexpr (std::same_as<T, DateTime>) {
    // Only dateData is read, because it carries the kind along with the ticks; the ticks member
    // alone would lose the kind.
    auto raw = unboxed<std::uint64_t>(doc, "System.DateTime", "dateData");
    // Replaces the error from unboxed, which would name UInt64 as the expected type.
    if (!raw) return Error{fmt::format("the document holds {}, not DateTime", describeRoot(doc))};
    if (auto d = DateTime::fromRaw(*raw)) return *d;
    return Error{"System.DateTime.dateData is out of range"};
  } else if constexpr (std::same_as<T, TimeSpan>) {
    auto ticks = unboxed<std::int64_t>(doc, "System.TimeSpan", "_ticks");
    if (!ticks) return Error{fmt::format("the document holds {}, not TimeSpan", describeRoot(doc))};
    return TimeSpan{*ticks};
  } else {
    return unboxed<T>(doc, primitiveSystemTypeName(primitiveTypeOf<T>()), "m_value");
  }
}

// The template body lives in this source file, so other files can link only against the types
// instantiated here. Decimal is absent because addBoxed does not box it; a new T needs its own
// line.
template Result<std::string> readSingleValue<std::string>(const Document&);
template Result<bool> readSingleValue<bool>(const Document&);
template Result<std::uint8_t> readSingleValue<std::uint8_t>(const Document&);
template Result<char16_t> readSingleValue<char16_t>(const Document&);
template Result<double> readSingleValue<double>(const Document&);
template Result<std::int16_t> readSingleValue<std::int16_t>(const Document&);
template Result<std::int32_t> readSingleValue<std::int32_t>(const Document&);
template Result<std::int64_t> readSingleValue<std::int64_t>(const Document&);
template Result<std::int8_t> readSingleValue<std::int8_t>(const Document&);
template Result<float> readSingleValue<float>(const Document&);
template Result<TimeSpan> readSingleValue<TimeSpan>(const Document&);
template Result<DateTime> readSingleValue<DateTime>(const Document&);
template Result<std::uint16_t> readSingleValue<std::uint16_t>(const Document&);
template Result<std::uint32_t> readSingleValue<std::uint32_t>(const Document&);
template Result<std::uint64_t> readSingleValue<std::uint64_t>(const Document&);

}  // namespace engine::storage::nrbf
