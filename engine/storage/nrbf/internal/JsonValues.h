// JSON spellings of member types and primitive values, shared by toJson and fromJson.
//   types:      "Int32", "String", "Object", "ObjectArray", "StringArray", "Int32[]",
//               {"systemClass": name}, {"class": name, "library": library}
//   primitives: bool, integer, number (floats by shortest text; non-finite as {"bits": hex}),
//               Char as a one-character string (a surrogate half as its code unit),
//               Decimal as its text, TimeSpan {"ticks"}, DateTime {"ticks", "kind"}; both also
//               carry a "text" for people, which reading ignores.
#pragma once

#include "engine/storage/nrbf/MemberType.h"
#include "engine/storage/nrbf/Value.h"

#include <nlohmann/json.hpp>
#include <string>

namespace engine::storage::nrbf::internal {

using Json = nlohmann::ordered_json;

Json typeToJson(const MemberType& type);
bool typeFromJson(const Json& json, MemberType& type, std::string& error);

Json primitiveToJson(const Value& value);
bool primitiveFromJson(const Json& json, PrimitiveType type, Value& value, std::string& error);

}  // namespace engine::storage::nrbf::internal
