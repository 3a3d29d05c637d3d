// Any bytes: decode fails with a message, or gives a document whose encoding decodes and encodes
// to itself, directly and through the JSON form.
#include "tests/engine/storage/NrbfOracle.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string broken = engine::storage::testing::checkNrbfRoundTrip({data, size});
  if (!broken.empty()) {
    std::fprintf(stderr, "round trip broken: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
