// Little-endian byte reading and writing for the codec. The reader never reads past its span:
// every read reports whether the bytes were there.
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace engine::storage::nrbf::internal {

// offset_ stays within the span as long as skip() is given no more than remaining(), so
// remaining() cannot wrap. A read that fails changes neither the offset nor the output. The span
// is borrowed, so the bytes must outlive the reader.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t offset() const { return offset_; }
  std::size_t remaining() const { return bytes_.size() - offset_; }
  bool atEnd() const { return offset_ == bytes_.size(); }

  template <std::integral T>
  bool read(T& value) {
    if (remaining() < sizeof(T)) return false;
    std::make_unsigned_t<T> v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      // Byte i lands at bit 8 * i whatever the host's byte order: 2C 01 read as 16 bits gives 0x2C
      // | 0x01 << 8 = 300.
      v |= static_cast<std::make_unsigned_t<T>>(bytes_[offset_ + i]) << (8 * i);
    }
    value = static_cast<T>(v);
    offset_ += sizeof(T);
    return true;
  }
  template <std::floating_point T>
  bool read(T& value) {
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    Bits bits = 0;
    if (!read(bits)) return false;
    value = std::bit_cast<T>(bits);
    return true;
  }
  bool read(std::size_t count, std::span<const std::uint8_t>& out) {
    if (remaining() < count) return false;
    // A view into the input, not a copy: it is good only as long as the input is.
    out = bytes_.subspan(offset_, count);
    offset_ += count;
    return true;
  }
  // The bytes from the current offset on, without consuming them.
  std::span<const std::uint8_t> rest() const { return bytes_.subspan(offset_); }
  // Has no check of its own, so count must not exceed remaining().
  void skip(std::size_t count) { offset_ += count; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
};

class ByteWriter {
 public:
  std::vector<std::uint8_t>& bytes() { return bytes_; }

  template <std::integral T>
  void write(T value) {
    auto v = static_cast<std::make_unsigned_t<T>>(value);
    // A little-endian host already holds the value in wire order, so it goes out in one insert.
    if constexpr (std::endian::native == std::endian::little) {
      const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
      bytes_.insert(bytes_.end(), p, p + sizeof(T));
    } else {
      for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
      }
    }
  }
  template <std::floating_point T>
  void write(T value) {
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    write(std::bit_cast<Bits>(value));
  }
  void byte(std::uint8_t value) { bytes_.push_back(value); }
  void raw(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }

  // LengthPrefixedString: the UTF-8 byte count in 7-bit groups, lowest first, then the bytes.
  void lengthPrefixed(std::string_view text) {
    auto n = static_cast<std::uint32_t>(text.size());
    while (n >= 0x80) {
      // The cast keeps seven bits of the length and the flag that says another group follows. A
      // length of 300 goes out as AC 02: 0x12C | 0x80 cut to 0xAC, then 300 >> 7 = 2.
      bytes_.push_back(static_cast<std::uint8_t>(n | 0x80));
      n >>= 7;
    }
    bytes_.push_back(static_cast<std::uint8_t>(n));
    raw(text);
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace engine::storage::nrbf::internal
