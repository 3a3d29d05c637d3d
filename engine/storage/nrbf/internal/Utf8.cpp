/*
 * Decodes, validates and writes UTF-8. isValidUtf8 steps through a text with decodeUtf8, which
 * holds the strictness rules, while appendUtf8 is the reverse direction and checks nothing.
 */
#include "engine/storage/nrbf/internal/Utf8.h"

namespace engine::storage::nrbf::internal {

std::optional<CodePoint> decodeUtf8(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  const std::uint8_t lead = bytes[0];
  if (lead < 0x80) return CodePoint{lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  // The smallest value that needs this length; a smaller one is an overlong form.
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  if (bytes.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((bytes[i] & 0xC0) != 0x80) return std::nullopt;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    value = (value << 6) | (bytes[i] & 0x3F);
  }
  // C0 80 decodes to 0, below its minimum of 0x80, and is refused here.
  if (value < minimum || value > 0x10FFFF || isSurrogate(value)) return std::nullopt;
  return CodePoint{value, length};
}

bool isValidUtf8(std::string_view text) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  std::span<const std::uint8_t> rest(data, text.size());
  while (!rest.empty()) {
    if (rest[0] < 0x80) {  // fast path for ASCII
      rest = rest.subspan(1);
      continue;
    }
    // A decoded length is at least 1, so the loop moves forward and ends.
    auto cp = decodeUtf8(rest);
    if (!cp) return false;
    rest = rest.subspan(cp->length);
  }
  return true;
}

// Expects a code point up to U+10FFFF that is no surrogate; the size picks one to four bytes.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace engine::storage::nrbf::internal
