// The wire form of primitive values (MemberPrimitiveUnTyped): shared by decoder and encoder.
#pragma once

#include "engine/storage/nrbf/Value.h"
#include "engine/storage/nrbf/internal/ByteIo.h"

#include <cstddef>
#include <memory_resource>
#include <string>
#include <vector>

namespace engine::storage::nrbf::internal {

// The fewest bytes one value of `type` takes (Char, Decimal: 1).
std::size_t minimumWireSize(PrimitiveType type);

// LengthPrefixedString length: 1-5 bytes of 7-bit groups, below 2^31. False with `error` set.
bool readLength(ByteReader& in, std::uint32_t& length, std::string& error);
// Reads one value of `type`; false with `error` set on short or invalid data.
bool readPrimitive(ByteReader& in, PrimitiveType type, Value& out, std::string& error);
// Reads `count` chars (UTF-16 units) of a char[]: UTF-8 where a 4-byte form is a surrogate pair.
bool readCharArray(ByteReader& in, std::size_t count, std::pmr::vector<Value>& out,
                   std::string& error);

// Writes `value`, which must hold a primitive of `type`; false with `error` set when the value
// cannot be written (a surrogate char, decimal text .NET cannot parse, ticks out of range).
bool writePrimitive(ByteWriter& out, PrimitiveType type, const Value& value, std::string& error);
bool writeCharArray(ByteWriter& out, std::span<const Value> chars, std::string& error);

}  // namespace engine::storage::nrbf::internal
