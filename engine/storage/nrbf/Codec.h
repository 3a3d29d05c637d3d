// Reading and writing MS-NRBF bytes.
//
// decode() is a structural reader: it builds only the document's records (classes, strings,
// arrays and primitives), never an object of a type the stream names, and it checks every count,
// id and name against DecodeLimits before it allocates for it. Anything malformed fails with a
// message that says where and why.
//
// encode() writes a document exactly as .NET's BinaryFormatter writes the same object graph (ids,
// record order, library records, ClassWithId repeats, null runs), so .NET reads our files and a
// file .NET wrote comes back byte for byte after decode() and encode().
#pragma once

#include "engine/core/Result.h"
#include "engine/storage/nrbf/Document.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::storage::nrbf {

struct DecodeLimits {
  std::size_t maxInputBytes = 16 << 20;
  std::size_t maxRecords = 250'000;
  std::size_t maxDepth = 32;             // records nested inside member lists
  std::size_t maxStringBytes = 1 << 20;  // one string value
  std::size_t maxNameBytes = 1024;       // type, library and member names
  std::size_t maxMembers = 256;          // members of one class
  std::size_t maxClassRecords = 1024;    // records that carry class metadata
  std::size_t maxLibraries = 16;
  std::size_t maxArrayLength = 1 << 20;      // elements of one array
  std::size_t maxTotalArraySlots = 8 << 20;  // elements of all arrays together
  std::size_t maxRank = 1;                   // raise to read rectangular arrays
  std::size_t maxTypeNameNodes = 20;
  std::size_t maxGenericDepth = 4;
  std::size_t maxMemoryBytes = 64 << 20;  // estimate of what the document will hold
};

struct DecodeStats {
  std::size_t records = 0;  // records read, header and MessageEnd included
  std::size_t objects = 0;  // class, string and array records
  std::size_t libraries = 0;
};

Result<Document> decode(std::span<const std::uint8_t> bytes, const DecodeLimits& limits = {},
                        DecodeStats* stats = nullptr);
Result<std::vector<std::uint8_t>> encode(const Document& doc);

// The quick test .NET's own reader offers: the stream starts with an NRBF 1.0 header.
bool startsWithNrbfHeader(std::span<const std::uint8_t> bytes);

}  // namespace engine::storage::nrbf
