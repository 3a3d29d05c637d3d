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
  // The document may hold what the default limits refuse (long names, rectangular arrays, deep
  // nesting): read it back without limits.
  const DecodeLimits unlimited = engine::storage::testing::unlimitedDecodeLimits();
  if (auto decoded = decode(*bytes, unlimited); !decoded) {
    std::fprintf(stderr, "an encoding does not decode: %s\n", decoded.error().c_str());
    std::abort();
  }
  const std::string broken = engine::storage::testing::checkNrbfRoundTrip(*bytes, unlimited);
  if (!broken.empty()) {
    std::fprintf(stderr, "round trip broken: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
