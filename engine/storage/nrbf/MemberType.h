// How a member or an array element is declared: the BinaryType plus what goes with it (the
// primitive kind, or the type name and library of a class).
#pragma once

#include "engine/storage/nrbf/Types.h"

#include <string>

namespace engine::storage::nrbf {

struct MemberType {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Int32;  // for Primitive and PrimitiveArray only
  std::string typeName;                            // for SystemClass and Class only
  std::string library;                             // for Class only: the full assembly name

  static MemberType ofPrimitive(PrimitiveType type) {
    return {BinaryType::Primitive, type, {}, {}};
  }
  static MemberType string() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
  static MemberType object() { return {BinaryType::Object, PrimitiveType::Int32, {}, {}}; }
  static MemberType objectArray() {
    return {BinaryType::ObjectArray, PrimitiveType::Int32, {}, {}};
  }
  static MemberType stringArray() {
    return {BinaryType::StringArray, PrimitiveType::Int32, {}, {}};
  }
  static MemberType primitiveArray(PrimitiveType type) {
    return {BinaryType::PrimitiveArray, type, {}, {}};
  }
  // A type of .NET's own library (List`1, DateTime, arrays of system types, ...).
  static MemberType systemClass(std::string typeName) {
    return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(typeName), {}};
  }
  // A type of a user library, including enums, structs and arrays of them ("ItemSlot[]").
  static MemberType userClass(std::string typeName, std::string library) {
    return {BinaryType::Class, PrimitiveType::Int32, std::move(typeName), std::move(library)};
  }

  bool isPrimitive() const { return binaryType == BinaryType::Primitive; }
  // True for the declarations whose values are arrays (T[] names included).
  bool isArrayType() const;
  // The type name .NET gives this type inside generic arguments and array names: "System.Int32",
  // "System.String", "DayGiftData".
  std::string dotNetTypeName() const;
  // The library that holds the type: the user library for Class, else .NET's own.
  std::string_view owningLibrary() const;
  // For people and error messages: "Int32", "String", "Class DayGiftData[]", ...
  std::string describe() const;

  friend bool operator==(const MemberType& a, const MemberType& b);
};

}  // namespace engine::storage::nrbf
