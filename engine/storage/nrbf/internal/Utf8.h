// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF (what .NET's decoder
// with exceptions on invalid bytes accepts).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine::storage::nrbf::internal {

struct CodePoint {
  char32_t value;
  std::size_t length;  // bytes used
};

// Decodes the sequence at the start of `bytes`; nullopt when it is not valid UTF-8.
std::optional<CodePoint> decodeUtf8(std::span<const std::uint8_t> bytes);
bool isValidUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t codePoint);

inline bool isSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDFFF;
}

}  // namespace engine::storage::nrbf::internal
