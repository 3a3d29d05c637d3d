// One slot of a record: null, a primitive of one of the NRBF kinds, or a reference to an object
// (class, string or array) owned by the same Document.
#pragma once

#include "engine/storage/nrbf/Types.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace engine::storage::nrbf {

class Object;
class ClassObject;
class StringObject;
class ArrayObject;

// The C++ types that hold NRBF primitives, one per PrimitiveType. Char is one UTF-16 unit.
template <class T>
concept PrimitiveValue = std::same_as<T, bool> || std::same_as<T, std::uint8_t> ||
    std::same_as<T, char16_t> || std::same_as<T, Decimal> || std::same_as<T, double> ||
    std::same_as<T, std::int16_t> || std::same_as<T, std::int32_t> ||
    std::same_as<T, std::int64_t> || std::same_as<T, std::int8_t> || std::same_as<T, float> ||
    std::same_as<T, TimeSpan> || std::same_as<T, DateTime> || std::same_as<T, std::uint16_t> ||
    std::same_as<T, std::uint32_t> || std::same_as<T, std::uint64_t>;

template <PrimitiveValue T>
constexpr PrimitiveType primitiveTypeOf() {
  if constexpr (std::same_as<T, bool>)
    return PrimitiveType::Boolean;
  else if constexpr (std::same_as<T, std::uint8_t>)
    return PrimitiveType::Byte;
  else if constexpr (std::same_as<T, char16_t>)
    return PrimitiveType::Char;
  else if constexpr (std::same_as<T, Decimal>)
    return PrimitiveType::Decimal;
  else if constexpr (std::same_as<T, double>)
    return PrimitiveType::Double;
  else if constexpr (std::same_as<T, std::int16_t>)
    return PrimitiveType::Int16;
  else if constexpr (std::same_as<T, std::int32_t>)
    return PrimitiveType::Int32;
  else if constexpr (std::same_as<T, std::int64_t>)
    return PrimitiveType::Int64;
  else if constexpr (std::same_as<T, std::int8_t>)
    return PrimitiveType::SByte;
  else if constexpr (std::same_as<T, float>)
    return PrimitiveType::Single;
  else if constexpr (std::same_as<T, TimeSpan>)
    return PrimitiveType::TimeSpan;
  else if constexpr (std::same_as<T, DateTime>)
    return PrimitiveType::DateTime;
  else if constexpr (std::same_as<T, std::uint16_t>)
    return PrimitiveType::UInt16;
  else if constexpr (std::same_as<T, std::uint32_t>)
    return PrimitiveType::UInt32;
  else
    return PrimitiveType::UInt64;
}

// A Value is 24 bytes; a Decimal's text held in place would make every one of them 40, and
// Decimals are rare in saves, so a Decimal is kept out of line (shared, as it never changes).
class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}
  template <PrimitiveValue T>
  Value(T value) {
    if constexpr (std::same_as<T, Decimal>) {
      storage_.template emplace<BoxedDecimal>(std::make_shared<const Decimal>(std::move(value)));
    } else {
      storage_.template emplace<T>(value);
    }
  }
  // A reference; the object must belong to the document the value is stored in.
  Value(Object& object) : storage_(&object) {}
  static Value reference(Object* object) {
    Value v;
    if (object) v.storage_ = object;
    return v;
  }

  bool isNull() const { return storage_.index() == 0; }
  bool isPrimitive() const { return !isNull() && !isObject(); }
  bool isObject() const { return std::holds_alternative<Object*>(storage_); }
  std::optional<PrimitiveType> primitiveType() const;

  // The primitive if it is exactly of type T, else nullptr (an Int32 is not an Int64).
  template <PrimitiveValue T>
  const T* get() const {
    if constexpr (std::same_as<T, Decimal>) {
      const auto* boxed = std::get_if<BoxedDecimal>(&storage_);
      return boxed ? boxed->decimal.get() : nullptr;
    } else {
      return std::get_if<T>(&storage_);
    }
  }

  const Object* object() const { return isObject() ? std::get<Object*>(storage_) : nullptr; }
  Object* object() { return isObject() ? std::get<Object*>(storage_) : nullptr; }
  const ClassObject* asClass() const;
  const StringObject* asString() const;
  const ArrayObject* asArray() const;
  ClassObject* asClass();
  ArrayObject* asArray();

  // Describes the content for error messages: "null", "Int32", "String", "class X", "array".
  std::string describe() const;

  // Primitives compare by value, objects by identity.
  friend bool operator==(const Value&, const Value&) = default;

 private:
  struct BoxedDecimal {
    std::shared_ptr<const Decimal> decimal;  // never null
    friend bool operator==(const BoxedDecimal& a, const BoxedDecimal& b) {
      return *a.decimal == *b.decimal;
    }
  };
  // The primitive alternatives are in PrimitiveType order, so the index gives the kind.
  using Storage =
      std::variant<std::monostate, bool, std::uint8_t, char16_t, BoxedDecimal, double, std::int16_t,
                   std::int32_t, std::int64_t, std::int8_t, float, TimeSpan, DateTime,
                   std::uint16_t, std::uint32_t, std::uint64_t, Object*>;

  Storage storage_;
};
static_assert(sizeof(Value) <= 24, "documents hold thousands of values: keep them small");

}  // namespace engine::storage::nrbf
