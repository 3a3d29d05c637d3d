// Any text: fromJson fails with a message, or gives a document that either fails to encode with
// a message or encodes to bytes the decoder reads back exactly.
#include "tests/engine/storage/NrbfOracle.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace engine::storage::nrbf;
  auto doc = fromJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!doc) return 0;
  auto bytes = encode(*doc);
  if (!bytes) return 0;
  // The document may use shapes the default limits refuse (rectangular arrays, deep nesting).
  DecodeLimits generous;
  generous.maxRank = 32;
  generous.maxDepth = 1 << 20;
  if (!decode(*bytes, generous)) {
    std::fprintf(stderr, "an encoding does not decode: %s\n",
                 decode(*bytes, generous).error().c_str());
    std::abort();
  }
  const std::string broken = engine::storage::testing::checkNrbfRoundTrip(*bytes, generous);
  if (!broken.empty()) {
    std::fprintf(stderr, "round trip broken: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
