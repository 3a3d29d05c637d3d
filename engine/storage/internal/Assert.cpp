/*
 * Prints a failed check with its place in the source to stderr, then aborts, so callers never
 * continue past it.
 */
#include "engine/storage/internal/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine::storage::detail {

void assertFailed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: storage assertion failed: %s\n  %s\n", file, line, condition,
               message);
  std::abort();
}

}  // namespace engine::storage::detail
