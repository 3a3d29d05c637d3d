// Bytes written the way the format notes write them: hex digits (spaces ignored), "text" for
// raw UTF-8 bytes, and 'text' for a LengthPrefixedString (length byte(s), then the bytes).
//   bytesOf("0C 02000000 'Game'") == {0x0C, 2, 0, 0, 0, 4, 'G', 'a', 'm', 'e'}
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::storage::testing {

inline std::vector<std::uint8_t> bytesOf(std::string_view notation) {
  std::vector<std::uint8_t> out;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < notation.size();) {
    const char c = notation[i];
    if (c == ' ' || c == '\n') {
      ++i;
    } else if (c == '"' || c == '\'') {
      const std::size_t end = notation.find(c, i + 1);
      if (end == std::string_view::npos) throw std::invalid_argument("unterminated text");
      const std::string_view text = notation.substr(i + 1, end - i - 1);
      if (c == '\'') {
        std::size_t n = text.size();
        while (n >= 0x80) {
          out.push_back(static_cast<std::uint8_t>(n | 0x80));
          n >>= 7;
        }
        out.push_back(static_cast<std::uint8_t>(n));
      }
      out.insert(out.end(), text.begin(), text.end());
      i = end + 1;
    } else {
      if (i + 1 >= notation.size() || hex(c) < 0 || hex(notation[i + 1]) < 0) {
        throw std::invalid_argument("bad hex in byte notation: " + std::string(notation.substr(i)));
      }
      out.push_back(static_cast<std::uint8_t>(hex(c) * 16 + hex(notation[i + 1])));
      i += 2;
    }
  }
  return out;
}

// The stream header with root id 1, and the MessageEnd byte.
inline constexpr std::string_view kHeader = "00 01000000 FFFFFFFF 01000000 00000000 ";
inline constexpr std::string_view kEnd = " 0B";

}  // namespace engine::storage::testing
