// The vocabulary of MS-NRBF: primitive kinds, member type kinds, and the value types .NET writes
// as primitives (date-time, time span, decimal).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::storage::nrbf {

// PrimitiveTypeEnumeration. The numbers are the wire values; 4, 17 and 18 are not valid in data.
enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
};

// BinaryTypeEnumeration: how a member or array element is declared.
enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

// BinaryArrayTypeEnumeration without the offset kinds, which are refused.
enum class ArrayKind : std::uint8_t { Single = 0, Jagged = 1, Rectangular = 2 };

// DateTime.Kind as stored in the top two bits. 3 is .NET's internal "local, in the ambiguous
// daylight-saving hour"; it reads as local and is kept so the bytes survive a round trip.
enum class DateTimeKind : std::uint8_t {
  Unspecified = 0,
  Utc = 1,
  Local = 2,
  LocalAmbiguousDst = 3
};

struct DateTime {
  static constexpr std::int64_t kMaxTicks = 3155378975999999999;  // 9999-12-31T23:59:59.9999999
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;

  std::int64_t ticks = 0;  // 100-ns ticks since 0001-01-01T00:00
  DateTimeKind kind = DateTimeKind::Unspecified;

  // The 64-bit field .NET writes: ticks in bits 0-61, kind in bits 62-63.
  std::uint64_t raw() const {
    return static_cast<std::uint64_t>(ticks) | (static_cast<std::uint64_t>(kind) << 62);
  }
  static std::optional<DateTime> fromRaw(std::uint64_t raw);  // nullopt when ticks are too large
  bool valid() const { return ticks >= 0 && ticks <= kMaxTicks; }
  std::string toString() const;  // "2024-03-04T09:00:00.0000000", for people

  friend bool operator==(const DateTime&, const DateTime&) = default;
};

struct TimeSpan {
  std::int64_t ticks = 0;        // signed count of 100-ns ticks
  std::string toString() const;  // "[-][d.]hh:mm:ss[.fffffff]", for people
  friend bool operator==(const TimeSpan&, const TimeSpan&) = default;
};

// System.Decimal travels as invariant-culture text ("12.5", "-0.001"); it is kept as that text.
struct Decimal {
  std::string text;
  static bool isValidText(std::string_view text);
  friend bool operator==(const Decimal&, const Decimal&) = default;
};

std::string_view primitiveName(PrimitiveType type);  // "Int32", "DateTime", ...
std::optional<PrimitiveType> primitiveFromName(std::string_view name);
std::string_view primitiveSystemTypeName(PrimitiveType type);  // "System.Int32", ...
bool isValidPrimitiveCode(std::uint8_t code);
std::string_view binaryTypeName(BinaryType type);  // "Primitive", "String", ...
std::string_view dateTimeKindName(DateTimeKind kind);
std::optional<DateTimeKind> dateTimeKindFromName(std::string_view name);

// The assembly .NET's own types live in; type names of generic arguments carry it.
inline constexpr std::string_view kSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

}  // namespace engine::storage::nrbf
