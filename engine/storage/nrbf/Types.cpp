/*
 * Converts the NRBF primitive vocabulary to and from names, and renders or validates date, span
 * and decimal values. One constant table serves the primitive names in both directions, while the
 * other enums use switches. Names for values outside an enum come back as an "Invalid" text, and
 * failed lookups by name as nullopt. The returned views point at string literals, so callers may
 * keep them. DateTime works only on ticks that pass valid(), which is what keeps the calendar
 * arithmetic in range.
 */
#include "engine/storage/nrbf/Types.h"

#include <array>
#include <cinttypes>
#include <cstdio>

namespace engine::storage::nrbf {
namespace {

struct PrimitiveNames {
  PrimitiveType type;
  std::string_view name;
  std::string_view systemName;
};

// One row per PrimitiveType enumerator. A kind without a row would be named "Invalid" and could
// not be found by name.
constexpr std::array<PrimitiveNames, 15> kPrimitives{{
    {PrimitiveType::Boolean, "Boolean", "System.Boolean"},
    {PrimitiveType::Byte, "Byte", "System.Byte"},
    {PrimitiveType::Char, "Char", "System.Char"},
    {PrimitiveType::Decimal, "Decimal", "System.Decimal"},
    {PrimitiveType::Double, "Double", "System.Double"},
    {PrimitiveType::Int16, "Int16", "System.Int16"},
    {PrimitiveType::Int32, "Int32", "System.Int32"},
    {PrimitiveType::Int64, "Int64", "System.Int64"},
    {PrimitiveType::SByte, "SByte", "System.SByte"},
    {PrimitiveType::Single, "Single", "System.Single"},
    {PrimitiveType::TimeSpan, "TimeSpan", "System.TimeSpan"},
    {PrimitiveType::DateTime, "DateTime", "System.DateTime"},
    {PrimitiveType::UInt16, "UInt16", "System.UInt16"},
    {PrimitiveType::UInt32, "UInt32", "System.UInt32"},
    {PrimitiveType::UInt64, "UInt64", "System.UInt64"},
}};

const PrimitiveNames* find(PrimitiveType type) {
  for (const auto& p : kPrimitives) {
    if (p.type == type) return &p;
  }
  return nullptr;
}

// Days since 0001-01-01 to a proleptic Gregorian date (the civil-from-days algorithm, shifted
// to a March-based year so leap days fall at the end).
void civilFromDays(std::int64_t days, int& year, int& month, int& day) {
  // Moves day 0 to 306, the distance from 0000-03-01 to 0001-01-01. Traced on: era 0, yoe 0, doy
  // 306, mp 10, which gives day 1, month 1 and year 1.
  std::int64_t z = days - 719162 + 719468;  // to the 0000-03-01 epoch
  // 146097 is the number of days in 400 Gregorian years. The adjustment for negative z makes the
  // division round down instead of toward zero.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes out the leap days passed so far in the era before dividing by 365, so the last day of a
  // leap year does not spill into the next one.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // From March on, month lengths repeat as 31, 30, 31, 30, 31, which is 153 days per five months;
  // mp is 0 for March and 11 for February.
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year but belong to the next calendar year.
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

std::optional<DateTime> DateTime::fromRaw(std::uint64_t raw) {
  DateTime d;
  // 62 bits can hold more than kMaxTicks, so masking alone does not guarantee a real date and
  // valid() must still decide. The two bits left for the kind cover exactly the four enumerators.
  d.ticks = static_cast<std::int64_t>(raw & 0x3FFF'FFFF'FFFF'FFFFull);
  d.kind = static_cast<DateTimeKind>(raw >> 62);
  if (!d.valid()) return std::nullopt;
  return d;
}

std::string DateTime::toString() const {
  // Past this point ticks are non-negative, so the divisions and remainders below cannot go
  // negative. The kind is not part of the text.
  if (!valid()) return "(invalid)";
  constexpr std::int64_t kTicksPerDay = 86400 * kTicksPerSecond;
  int year = 0, month = 0, day = 0;
  civilFromDays(ticks / kTicksPerDay, year, month, day);
  const std::int64_t inDay = ticks % kTicksPerDay;
  const std::int64_t seconds = inDay / kTicksPerSecond;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07" PRId64, year, month, day,
                static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                static_cast<int>(seconds % 60), inDay % kTicksPerSecond);
  return text;
}

std::string TimeSpan::toString() const {
  // Work on the magnitude as unsigned so the most negative span does not overflow.
  const bool negative = ticks < 0;
  // Unsigned negation wraps, so -1 becomes 1 and the minimum becomes 2^63, which a signed 64-bit
  // integer cannot hold.
  const std::uint64_t t = negative ? 0 - static_cast<std::uint64_t>(ticks) : ticks;
  const std::uint64_t perSecond = DateTime::kTicksPerSecond;
  const std::uint64_t seconds = t / perSecond;
  const std::uint64_t fraction = t % perSecond;
  const std::uint64_t days = seconds / 86400;
  char text[48];
  // n is the running write offset. The longest span has 8 digits of days and needs 26 characters,
  // so it fits the buffer and n stays below its size.
  int n = std::snprintf(text, sizeof text, "%s", negative ? "-" : "");
  // Days are written only when present, and the hours below wrap at 24: 36 hours give
  // "1.12:00:00".
  if (days > 0) n += std::snprintf(text + n, sizeof text - n, "%" PRIu64 ".", days);
  n += std::snprintf(text + n, sizeof text - n, "%02u:%02u:%02u",
                     static_cast<unsigned>(seconds / 3600 % 24),
                     static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
  if (fraction != 0) std::snprintf(text + n, sizeof text - n, ".%07" PRIu64, fraction);
  return text;
}

bool Decimal::isValidText(std::string_view text) {
  // What System.Decimal.ToString(InvariantCulture) produces: [-]digits[.digits], at most 29
  // significant integer digits and 28 decimals, and no more than decimal's maximum.
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  const std::size_t intStart = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9')
    ++i;
  std::string_view integer = text.substr(intStart, i - intStart);
  // A digit is required before the point, so ".5" and a lone "-" are refused.
  if (integer.empty()) return false;
  if (i < text.size()) {
    if (text[i] != '.') return false;
    ++i;
    const std::size_t fracStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
      ++i;
    // Refuses "1." with no decimals, trailing characters as in "1.5x", and more than 28 decimals.
    if (i == fracStart || i != text.size() || i - fracStart > 28) return false;
  }
  // Leading zeros would distort the length comparison below; one digit is kept so that "000" still
  // reads as "0".
  while (integer.size() > 1 && integer.front() == '0')
    integer.remove_prefix(1);
  constexpr std::string_view kMax = "79228162514264337593543950335";
  // With equal lengths and digits only, text order is the same as numeric order, so no wide
  // integer is needed.
  return integer.size() < kMax.size() || (integer.size() == kMax.size() && integer <= kMax);
}

std::string_view primitiveName(PrimitiveType type) {
  const auto* p = find(type);
  return p ? p->name : "Invalid";
}

// Matches the short name exactly, case included: "Int32" is found, "System.Int32" is not.
std::optional<PrimitiveType> primitiveFromName(std::string_view name) {
  for (const auto& p : kPrimitives) {
    if (p.name == name) return p.type;
  }
  return std::nullopt;
}

std::string_view primitiveSystemTypeName(PrimitiveType type) {
  const auto* p = find(type);
  return p ? p->systemName : "System.Invalid";
}

// Accepts exactly the PrimitiveType values, with the gap at 4; a change to that enum must be
// repeated here.
bool isValidPrimitiveCode(std::uint8_t code) {
  return code >= 1 && code <= 16 && code != 4;
}

std::string_view binaryTypeName(BinaryType type) {
  switch (type) {
    case BinaryType::Primitive:
      return "Primitive";
    case BinaryType::String:
      return "String";
    case BinaryType::Object:
      return "Object";
    case BinaryType::SystemClass:
      return "SystemClass";
    case BinaryType::Class:
      return "Class";
    case BinaryType::ObjectArray:
      return "ObjectArray";
    case BinaryType::StringArray:
      return "StringArray";
    case BinaryType::PrimitiveArray:
      return "PrimitiveArray";
  }
  return "Invalid";
}

std::string_view dateTimeKindName(DateTimeKind kind) {
  switch (kind) {
    case DateTimeKind::Unspecified:
      return "Unspecified";
    case DateTimeKind::Utc:
      return "Utc";
    case DateTimeKind::Local:
      return "Local";
    case DateTimeKind::LocalAmbiguousDst:
      return "LocalAmbiguousDst";
  }
  return "Invalid";
}

std::optional<DateTimeKind> dateTimeKindFromName(std::string_view name) {
  // Relies on the kinds being numbered 0 to 3 without gaps. Reusing dateTimeKindName keeps both
  // directions in step, and "Invalid" matches none of the four.
  for (int k = 0; k < 4; ++k) {
    const auto kind = static_cast<DateTimeKind>(k);
    if (dateTimeKindName(kind) == name) return kind;
  }
  return std::nullopt;
}

}  // namespace engine::storage::nrbf
