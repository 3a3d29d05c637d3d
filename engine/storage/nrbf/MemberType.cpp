/*
 * Turns a declaration into type names, message text and an equality test. The methods decide by
 * binaryType which of the other fields count, since the rest hold only defaults, so a new
 * BinaryType has to be considered in each of them.
 */
#include "engine/storage/nrbf/MemberType.h"

namespace engine::storage::nrbf {

bool MemberType::isArrayType() const {
  switch (binaryType) {
    case BinaryType::ObjectArray:
    case BinaryType::StringArray:
    case BinaryType::PrimitiveArray:
      return true;
    case BinaryType::SystemClass:
    case BinaryType::Class:
      return !typeName.empty() && typeName.back() == ']';
    default:
      return false;
  }
}

// The library is left out. An Int32 PrimitiveArray gives "System.Int32[]" here, where describe
// gives "Int32[]".
std::string MemberType::dotNetTypeName() const {
  switch (binaryType) {
    case BinaryType::Primitive:
      return std::string(primitiveSystemTypeName(primitive));
    case BinaryType::String:
      return "System.String";
    case BinaryType::Object:
      return "System.Object";
    case BinaryType::ObjectArray:
      return "System.Object[]";
    case BinaryType::StringArray:
      return "System.String[]";
    case BinaryType::PrimitiveArray:
      return std::string(primitiveSystemTypeName(primitive)) + "[]";
    case BinaryType::SystemClass:
    case BinaryType::Class:
      return typeName;
  }
  // Reached only when binaryType holds a value outside the cases above.
  return typeName;
}

// For a Class the view points into library, so it must not outlive this declaration.
std::string_view MemberType::owningLibrary() const {
  return binaryType == BinaryType::Class ? std::string_view(library) : kSystemLibrary;
}

std::string MemberType::describe() const {
  switch (binaryType) {
    case BinaryType::Primitive:
      return std::string(primitiveName(primitive));
    case BinaryType::PrimitiveArray:
      return std::string(primitiveName(primitive)) + "[]";
    case BinaryType::SystemClass:
      return "SystemClass " + typeName;
    case BinaryType::Class:
      return "Class " + typeName;
    default:
      return std::string(binaryTypeName(binaryType));
  }
}

// Fields the kind does not use are skipped: two String declarations are equal whatever their
// primitive holds, and only Class compares the library.
bool operator==(const MemberType& a, const MemberType& b) {
  if (a.binaryType != b.binaryType) return false;
  switch (a.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
      return a.primitive == b.primitive;
    case BinaryType::SystemClass:
      return a.typeName == b.typeName;
    case BinaryType::Class:
      return a.typeName == b.typeName && a.library == b.library;
    default:
      return true;
  }
}

}  // namespace engine::storage::nrbf
