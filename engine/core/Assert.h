// The engine's one assertion: a programmer's mistake, stated with what to do about it. Checked in
// every build; a failure prints the message and where it fired, then aborts.
#pragma once

namespace engine::detail {
[[noreturn]] void assertionFailed(const char* condition, const char* message, const char* file,
                                  int line);
}  // namespace engine::detail

#define ENGINE_ASSERT(condition, message)                                                         \
  do {                                                                                            \
    if (!(condition)) ::engine::detail::assertionFailed(#condition, message, __FILE__, __LINE__); \
  } while (false)
