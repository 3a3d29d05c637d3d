/*
 * Reads and writes single primitive values and char arrays in their binary form. The two central
 * functions switch on the primitive type: fixed-size numbers go through small templates, while
 * Char, Decimal and DateTime get checks of their own on both sides. Failures return false with a
 * message in error, and by then the reader may have advanced or the writer may hold partial
 * output. Char arrays have separate functions because a surrogate pair spans two elements but is
 * one UTF-8 sequence.
 */
#include "engine/storage/nrbf/internal/PrimitiveIo.h"

#include "engine/storage/nrbf/internal/Utf8.h"

#include <fmt/format.h>

namespace engine::storage::nrbf::internal {
namespace {

// Checked against the length prefix before any text is read, so a huge claimed length is refused
// at once.
constexpr std::size_t kMaxDecimalText = 64;

// T decides which primitive type the Value will hold, and out is assigned only after a complete
// read.
template <class T>
bool readAs(ByteReader& in, Value& out) {
  T v{};
  if (!in.read(v)) return false;
  out = v;
  return true;
}

// Advances the reader only once the character is accepted. The bytes E2 82 AC give the unit 0x20AC
// and a skip of three. Anything above 0xFFFF would need two units and is refused.
bool readChar(ByteReader& in, char16_t& unit, std::string& error) {
  auto cp = decodeUtf8(in.rest());
  if (!cp || cp->value > 0xFFFF) {
    error = "invalid UTF-8 in a Char";
    return false;
  }
  in.skip(cp->length);
  unit = static_cast<char16_t>(cp->value);
  return true;
}

// Takes a 32-bit unit because writeCharArray also passes whole characters above 0xFFFF. The bytes
// go out without a length prefix.
void appendUnit(ByteWriter& out, char32_t unit) {
  std::string text;
  appendUtf8(text, unit);
  out.raw(text);
}

// Returns false without a message if the value holds another type. writePrimitive has compared the
// types beforehand, so that does not happen on its path.
template <class T>
bool writeAs(ByteWriter& out, const Value& value) {
  const T* v = value.get<T>();
  if (!v) return false;
  out.write(*v);
  return true;
}

}  // namespace

// A lower bound, not the exact size: n values need at least n times this many bytes. Char and
// Decimal vary in length and fall under the default of 1, the size of an ASCII character or of the
// shortest length prefix.
std::size_t minimumWireSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    default:
      return 1;
  }
}

// Seven bits per byte, lowest group first, with the top bit set while more follow. AC 02 gives 44
// + (2 << 7) = 300.
bool readLength(ByteReader& in, std::uint32_t& length, std::string& error) {
  length = 0;
  for (int i = 0; i < 5; ++i) {
    std::uint8_t b = 0;
    if (!in.read(b)) {
      error = "truncated string length";
      return false;
    }
    // Four bytes supply 28 bits, so the fifth may add only three more to stay within 2^31-1. The
    // same test refuses a fifth byte with its continuation bit set.
    if (i == 4 && b > 0x07) {
      error = "string length above 2^31-1";
      return false;
    }
    length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
    if ((b & 0x80) == 0) return true;
  }
  return true;  // unreachable: the fifth byte has no continuation bit
}

bool readPrimitive(ByteReader& in, PrimitiveType type, Value& out, std::string& error) {
  // Returns false so that a failed readAs can chain into it with || and still set the message.
  const auto truncated = [&] {
    error = fmt::format("truncated {} value", primitiveName(type));
    return false;
  };
  switch (type) {
    case PrimitiveType::Boolean: {
      std::uint8_t b = 0;
      if (!in.read(b)) return truncated();
      out = b != 0;  // .NET reads any non-zero byte as true
      return true;
    }
    case PrimitiveType::Byte:
      return readAs<std::uint8_t>(in, out) || truncated();
    case PrimitiveType::SByte:
      return readAs<std::int8_t>(in, out) || truncated();
    case PrimitiveType::Int16:
      return readAs<std::int16_t>(in, out) || truncated();
    case PrimitiveType::UInt16:
      return readAs<std::uint16_t>(in, out) || truncated();
    case PrimitiveType::Int32:
      return readAs<std::int32_t>(in, out) || truncated();
    case PrimitiveType::UInt32:
      return readAs<std::uint32_t>(in, out) || truncated();
    case PrimitiveType::Int64:
      return readAs<std::int64_t>(in, out) || truncated();
    case PrimitiveType::UInt64:
      return readAs<std::uint64_t>(in, out) || truncated();
    case PrimitiveType::Single:
      return readAs<float>(in, out) || truncated();
    case PrimitiveType::Double:
      return readAs<double>(in, out) || truncated();
    case PrimitiveType::Char: {
      char16_t unit = 0;
      if (!readChar(in, unit, error)) return false;
      out = unit;
      return true;
    }
    case PrimitiveType::TimeSpan: {
      std::int64_t ticks = 0;
      if (!in.read(ticks)) return truncated();
      out = TimeSpan{ticks};
      return true;
    }
    case PrimitiveType::DateTime: {
      std::uint64_t raw = 0;
      if (!in.read(raw)) return truncated();
      auto d = DateTime::fromRaw(raw);
      if (!d) {
        error = "DateTime ticks beyond 9999-12-31";
        return false;
      }
      out = *d;
      return true;
    }
    case PrimitiveType::Decimal: {
      std::uint32_t length = 0;
      if (!readLength(in, length, error)) return false;
      std::span<const std::uint8_t> bytes;
      // The length must be tested before the read, and the text after it, so a Decimal built here
      // always holds text that passed isValidText.
      if (length > kMaxDecimalText) {
        error = "Decimal text longer than 64 bytes";
        return false;
      }
      if (!in.read(length, bytes)) return truncated();
      std::string text(bytes.begin(), bytes.end());
      if (!Decimal::isValidText(text)) {
        error = "Decimal text is not a decimal number";
        return false;
      }
      out = Decimal{std::move(text)};
      return true;
    }
  }
  // Reached when type is none of the enumerators, for example after a cast from an unknown number.
  error = "invalid primitive type";
  return false;
}

// count is in UTF-16 units, not characters, so a character above 0xFFFF uses up two of it.
// Elements are appended to out, and those read before a failure stay there.
bool readCharArray(ByteReader& in, std::size_t count, std::pmr::vector<Value>& out,
                   std::string& error) {
  std::size_t produced = 0;
  while (produced < count) {
    auto cp = decodeUtf8(in.rest());
    if (!cp) {
      // Only an exhausted input counts as truncated; a sequence cut off in the middle is reported
      // as invalid UTF-8.
      error = in.atEnd() ? "truncated char array" : "invalid UTF-8 in a char array";
      return false;
    }
    in.skip(cp->length);
    if (cp->value <= 0xFFFF) {
      out.emplace_back(static_cast<char16_t>(cp->value));
      ++produced;
      continue;
    }
    // One unit left cannot hold both halves of a pair.
    if (count - produced < 2) {
      error = "a char array ends inside a surrogate pair";
      return false;
    }
    // Splits the character into its surrogate pair. For U+1F600, v is 0xF600, whose upper bits
    // 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
    const char32_t v = cp->value - 0x10000;
    out.emplace_back(static_cast<char16_t>(0xD800 + (v >> 10)));
    out.emplace_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    produced += 2;
  }
  return true;
}

bool writePrimitive(ByteWriter& out, PrimitiveType type, const Value& value, std::string& error) {
  // No conversion takes place: an Int32 value in an Int64 slot is refused. The cases below
  // dereference get<T>() on the strength of this test.
  if (value.primitiveType() != type) {
    error = fmt::format("declared {} but holds {}", primitiveName(type), value.describe());
    return false;
  }
  switch (type) {
    case PrimitiveType::Boolean:
      out.byte(*value.get<bool>() ? 1 : 0);
      return true;
    case PrimitiveType::Byte:
      return writeAs<std::uint8_t>(out, value);
    case PrimitiveType::SByte:
      return writeAs<std::int8_t>(out, value);
    case PrimitiveType::Int16:
      return writeAs<std::int16_t>(out, value);
    case PrimitiveType::UInt16:
      return writeAs<std::uint16_t>(out, value);
    case PrimitiveType::Int32:
      return writeAs<std::int32_t>(out, value);
    case PrimitiveType::UInt32:
      return writeAs<std::uint32_t>(out, value);
    case PrimitiveType::Int64:
      return writeAs<std::int64_t>(out, value);
    case PrimitiveType::UInt64:
      return writeAs<std::uint64_t>(out, value);
    case PrimitiveType::Single:
      return writeAs<float>(out, value);
    case PrimitiveType::Double:
      return writeAs<double>(out, value);
    case PrimitiveType::Char: {
      const char16_t unit = *value.get<char16_t>();
      // A lone half has no valid UTF-8 encoding. Pairs can be written only through writeCharArray,
      // which sees both halves.
      if (isSurrogate(unit)) {
        error = "a Char cannot be half of a surrogate pair";
        return false;
      }
      appendUnit(out, unit);
      return true;
    }
    case PrimitiveType::TimeSpan:
      out.write(value.get<TimeSpan>()->ticks);
      return true;
    case PrimitiveType::DateTime: {
      const DateTime& d = *value.get<DateTime>();
      if (!d.valid()) {
        error = fmt::format("DateTime ticks {} outside 0..{}", d.ticks, DateTime::kMaxTicks);
        return false;
      }
      out.write(d.raw());
      return true;
    }
    case PrimitiveType::Decimal: {
      const std::string& text = value.get<Decimal>()->text;
      if (!Decimal::isValidText(text)) {
        error = fmt::format("'{}' is not decimal text .NET can read", text);
        return false;
      }
      out.lengthPrefixed(text);
      return true;
    }
  }
  error = "invalid primitive type";
  return false;
}

// The inverse of readCharArray: joins each surrogate pair into one character before encoding it.
// Elements ahead of a bad one have already been written when it fails.
bool writeCharArray(ByteWriter& out, std::span<const Value> chars, std::string& error) {
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char16_t* unit = chars[i].get<char16_t>();
    if (!unit) {
      error = fmt::format("element {} of a char array holds {}", i, chars[i].describe());
      return false;
    }
    if (!isSurrogate(*unit)) {
      appendUnit(out, *unit);
      continue;
    }
    // Null when the high half is the last element or the next element is not a Char; both count as
    // a lone surrogate.
    const char16_t* low = i + 1 < chars.size() ? chars[i + 1].get<char16_t>() : nullptr;
    // The first test catches a low half that comes without a high half before it.
    if (*unit >= 0xDC00 || !low || *low < 0xDC00 || *low > 0xDFFF) {
      error = fmt::format("element {} of a char array is a lone surrogate", i);
      return false;
    }
    // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    appendUnit(out, 0x10000 + ((static_cast<char32_t>(*unit) - 0xD800) << 10) + (*low - 0xDC00));
    // Steps over the low half, which has been written as part of the pair.
    ++i;
  }
  return true;
}

}  // namespace engine::storage::nrbf::internal
