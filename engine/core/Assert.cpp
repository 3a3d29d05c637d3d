/*
 * Prints the place, condition and message of a failed assertion to stderr, then aborts the
 * process.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void assertionFailed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: assertion '%s' failed: %s\n", file, line, condition, message);
  std::abort();
}

}  // namespace engine::detail
