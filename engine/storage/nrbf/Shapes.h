// The shapes .NET gives common data, for building and reading records of game classes:
// List<T>, enum fields, and single values at the root (boxed primitives, DateTime, TimeSpan,
// strings).
#pragma once

#include "engine/core/Result.h"
#include "engine/storage/nrbf/Document.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::storage::nrbf {

// "System.Collections.Generic.List`1[[T, library]]" for an element declared as `element`.
std::string listTypeName(const MemberType& element);

struct ListOptions {
  // The length of _items. By default the capacity that adding the items one by one gives
  // (0, then 4, doubling), so the bytes match a list the game filled with Add.
  std::optional<std::int32_t> capacity;
  // The modification counter; by default the item count (one Add each). Readers ignore it.
  std::optional<std::int32_t> version;
};

// A List<T> record: _items (an array of `capacity` slots, the tail null), _size, _version.
ClassObject& addList(Document& doc, const MemberType& element, std::vector<Value> items,
                     const ListOptions& options = {});
// The first _size items of a List`1 record, after checking its shape.
Result<std::span<const Value>> listItems(const ClassObject& list);

// An enum value as .NET writes it: an inline value-type record of the enum's type with the one
// member value__ of the underlying integer type (Int32 unless declared otherwise).
ClassObject& addEnum(Document& doc, std::string typeName, std::string library, Value underlying);

// A boxed primitive as .NET writes it at the root: System.Int32 { m_value }, System.DateTime
// { ticks, dateData }, System.TimeSpan { _ticks }, ... Decimal has no boxed form here.
ClassObject& addBoxed(Document& doc, const Value& primitive);
// A document whose root is one value: a boxed primitive, or a string.
Document singleValueDocument(const Value& primitive);
Document singleStringDocument(std::string text);

// Reads the root of a single-value document as T (a primitive type or std::string), failing
// when the root holds anything else ("an Int32 file that holds a text").
template <class T>
Result<T> readSingleValue(const Document& doc);

}  // namespace engine::storage::nrbf
