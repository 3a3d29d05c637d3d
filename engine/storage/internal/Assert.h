// Programmer mistakes in the use of the storage API (not bad input, which gets a Result).
#pragma once

namespace engine::storage::detail {
[[noreturn]] void assertFailed(const char* condition, const char* message, const char* file,
                               int line);
}  // namespace engine::storage::detail

#ifdef NDEBUG
#define GAPSHOT_STORAGE_ASSERT(condition, message) ((void)0)
#else
#define GAPSHOT_STORAGE_ASSERT(condition, message) \
  ((condition) ? (void)0                           \
               : ::engine::storage::detail::assertFailed(#condition, message, __FILE__, __LINE__))
#endif
