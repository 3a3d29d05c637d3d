// The promise the decoder and encoder keep together, for any input bytes: decoding either fails
// with a message or gives a document that encodes; that encoding decodes and encodes to itself,
// directly and through the JSON form. Shared by the corruption tests and the fuzz target.
#pragma once

#include "engine/storage/Nrbf.h"

#include <cstdint>
#include <span>
#include <string>

namespace engine::storage::testing {

// Limits that refuse nothing the format can express: the encoder writes whatever a document
// holds, and the decoder's limits are the reading side's policy.
inline nrbf::DecodeLimits unlimitedDecodeLimits() {
  constexpr std::size_t kAll = std::size_t{1} << 40;
  nrbf::DecodeLimits l;
  l.maxInputBytes = l.maxRecords = l.maxDepth = l.maxStringBytes = l.maxNameBytes = kAll;
  l.maxMembers = l.maxClassRecords = l.maxLibraries = l.maxArrayLength = kAll;
  l.maxTotalArraySlots = l.maxTypeNameNodes = l.maxGenericDepth = l.maxMemoryBytes = kAll;
  l.maxRank = 32;
  return l;
}

// Empty when the promise holds, else what broke.
inline std::string checkNrbfRoundTrip(std::span<const std::uint8_t> bytes,
                                      const nrbf::DecodeLimits& limits = {}) {
  using namespace nrbf;
  auto doc = decode(bytes, limits);
  if (!doc) return doc.error().empty() ? "a failure without a message" : "";
  auto first = encode(*doc);
  if (!first) return "a decoded document does not encode: " + first.error();
  auto again = decode(*first, limits);
  if (!again) return "an encoding does not decode: " + again.error();
  auto second = encode(*again);
  if (!second || *second != *first) return "encoding is not stable";
  auto json = toJson(*again);
  if (!json) return "toJson failed: " + json.error();
  auto packed = fromJson(*json);
  if (!packed) return "fromJson failed on toJson's output: " + packed.error();
  auto third = encode(*packed);
  if (!third || *third != *first) return "the JSON form does not pack to the same bytes";
  return {};
}

}  // namespace engine::storage::testing
