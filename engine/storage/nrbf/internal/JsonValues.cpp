/*
 * Converts member types and primitive values to JSON and back without keeping any state. Each
 * direction has one function for types and one for primitives, and the primitive ones switch on
 * the primitive type and hand numbers, chars and ticks to the helpers at the top. Writers return
 * the JSON directly. Readers return true with the result stored, or false with a message in error
 * that the caller combines with its own path. Whatever a writer produces here has to stay
 * acceptable to the matching reader, so the two sides are changed together.
 */
#include "engine/storage/nrbf/internal/JsonValues.h"

#include "engine/storage/internal/FloatText.h"
#include "engine/storage/nrbf/internal/Utf8.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace engine::storage::nrbf::internal {
namespace {

// typeFromJson looks here before it tries primitive names. A name added to this list also needs
// its own branch in the conditional there, since the last branch takes whatever is left as
// StringArray.
constexpr std::string_view kNonPrimitiveTypes[] = {"String", "Object", "ObjectArray",
                                                   "StringArray"};

// Pads with zeros to two digits per byte, so a four-byte value always gives eight digits: float
// infinity becomes "7f800000". floatFromJson insists on that exact width.
template <class Bits>
std::string hexBits(Bits bits) {
  return fmt::format("{:0{}x}", bits, sizeof(Bits) * 2);
}

// JSON has no spelling for infinity or NaN, so those are written as their bit pattern, which also
// keeps the sign and the payload of a NaN.
template <class Float>
Json floatToJson(Float value) {
  using Bits = std::conditional_t<sizeof(Float) == 4, std::uint32_t, std::uint64_t>;
  if (!std::isfinite(value)) return Json{{"bits", hexBits(std::bit_cast<Bits>(value))}};
  if constexpr (sizeof(Float) == 4) {
    // Returning the float itself would widen it to double, and 0.1f would then print as
    // 0.10000000149011612.
    return storage::internal::floatForJson(value);
  } else {
    return value;
  }
}

template <class Float>
bool floatFromJson(const Json& json, Value& value, std::string& error) {
  using Bits = std::conditional_t<sizeof(Float) == 4, std::uint32_t, std::uint64_t>;
  // The bit pattern form is accepted for any value, finite ones included.
  if (json.is_object()) {
    const auto bits = json.find("bits");
    if (bits == json.end() || !bits->is_string()) {
      error = "expected a number or {\"bits\": hex}";
      return false;
    }
    const std::string& text = bits->template get_ref<const std::string&>();
    Bits raw = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), raw, 16);
    // Each test catches something different: ec reports text without digits or too large a value,
    // end reports trailing characters such as the x of a "0x" prefix, and the size demands the
    // leading zeros, so "7f80000" with seven digits is refused.
    if (ec != std::errc{} || end != text.data() + text.size() || text.size() != sizeof(Bits) * 2) {
      error = fmt::format("\"bits\" must be {} hex digits", sizeof(Bits) * 2);
      return false;
    }
    value = std::bit_cast<Float>(raw);
    return true;
  }
  if (!json.is_number()) {
    error = "expected a number";
    return false;
  }
  const double d = json.template get<double>();
  // The shortest text of the largest float reads as a double a little above it; anything below
  // the halfway point to the next power of two still rounds to it.
  constexpr double kPastLargestSingle = 0x1.ffffffp+127;
  // The strict comparison refuses the halfway point itself, which would round to infinity.
  // 3.4028235e38 passes and becomes the largest float, while 3.5e38 is refused. Double skips this
  // test.
  if (sizeof(Float) == 4 && !(std::fabs(d) < kPastLargestSingle)) {
    error = "the number is out of range for Single";
    return false;
  }
  value = static_cast<Float>(d);
  return true;
}

// The parser stores numbers without a minus sign as unsigned and those with one as signed.
// is_number_integer is true for both, so the unsigned case must be tested first, or values above
// 2^63-1 would be misread. For an 8-bit signed target, 127 passes, 200 fails in the first branch
// and -129 in the second.
template <class Int>
bool integerFromJson(const Json& json, Value& value, std::string& error) {
  if (json.is_number_unsigned()) {
    const auto v = json.get<std::uint64_t>();
    if (v <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
      value = static_cast<Int>(v);
      return true;
    }
  } else if (json.is_number_integer()) {
    const auto v = json.get<std::int64_t>();
    // The signedness test is needed because the maximum of uint64 would turn into -1 when cast to
    // int64. It also refuses negative numbers for unsigned targets.
    if (std::is_signed_v<Int> && v >= static_cast<std::int64_t>(std::numeric_limits<Int>::min()) &&
        v <= static_cast<std::int64_t>(std::numeric_limits<Int>::max())) {
      value = static_cast<Int>(v);
      return true;
    }
  } else {
    // A number with a fraction or exponent, even 5.0, is a float to the parser and ends up here.
    error = "expected an integer";
    return false;
  }
  error = "the integer is out of range";
  return false;
}

// Shared by TimeSpan and DateTime. Success also proves that json is an object, which the DateTime
// case relies on when it looks up "kind" afterwards.
bool ticksFromJson(const Json& json, std::int64_t& ticks, std::string& error) {
  const auto it = json.is_object() ? json.find("ticks") : json.end();
  Value v;
  if (it == json.end() || !integerFromJson<std::int64_t>(*it, v, error)) {
    // Replaces the message from integerFromJson, so a missing, mistyped or too large value reads
    // the same to the user.
    error = "expected {\"ticks\": integer, ...}";
    return false;
  }
  ticks = *v.get<std::int64_t>();
  return true;
}

bool charFromJson(const Json& json, Value& value, std::string& error) {
  if (json.is_string()) {
    const std::string& text = json.get_ref<const std::string&>();
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    auto cp = decodeUtf8({data, text.size()});
    // The decoded character must use up the whole text: "é" is two bytes and one character and
    // passes, "ab" leaves a byte over and fails. A character above 0xFFFF needs two UTF-16 units
    // and does not fit in a Char.
    if (cp && cp->length == text.size() && cp->value <= 0xFFFF) {
      value = static_cast<char16_t>(cp->value);
      return true;
    }
    error = "expected one character of the Basic Multilingual Plane";
    return false;
  }
  // A number is taken as the UTF-16 code unit itself, which is how primitiveToJson writes
  // surrogate halves.
  if (!integerFromJson<std::uint16_t>(json, value, error)) return false;
  // integerFromJson left a uint16 in value. It must be stored again as char16_t, or the value
  // would count as UInt16 instead of Char.
  value = static_cast<char16_t>(*value.get<std::uint16_t>());
  return true;
}

}  // namespace

Json typeToJson(const MemberType& type) {
  switch (type.binaryType) {
    case BinaryType::Primitive:
      return primitiveName(type.primitive);
    case BinaryType::PrimitiveArray:
      return fmt::format("{}[]", primitiveName(type.primitive));
    case BinaryType::SystemClass:
      return Json{{"systemClass", type.typeName}};
    case BinaryType::Class:
      return Json{{"class", type.typeName}, {"library", type.library}};
    default:
      // The remaining kinds carry no further data, so the name is enough. It has to be one of
      // kNonPrimitiveTypes for typeFromJson to read it back.
      return binaryTypeName(type.binaryType);
  }
}

// Leaves type untouched when it fails. Wrong JSON kinds, unknown names and incomplete objects all
// fall through to the one message at the end.
bool typeFromJson(const Json& json, MemberType& type, std::string& error) {
  if (json.is_string()) {
    std::string_view name = json.get_ref<const std::string&>();
    for (std::string_view other : kNonPrimitiveTypes) {
      if (name == other) {
        type = other == "String"        ? MemberType::string()
               : other == "Object"      ? MemberType::object()
               : other == "ObjectArray" ? MemberType::objectArray()
                                        : MemberType::stringArray();
        return true;
      }
    }
    // "Int32[]" loses its suffix, is looked up as "Int32" and becomes a primitive array.
    const bool array = name.ends_with("[]");
    if (array) name.remove_suffix(2);
    if (auto primitive = primitiveFromName(name)) {
      type = array ? MemberType::primitiveArray(*primitive) : MemberType::ofPrimitive(*primitive);
      return true;
    }
  } else if (json.is_object()) {
    const auto system = json.find("systemClass");
    if (system != json.end() && system->is_string()) {
      type = MemberType::systemClass(system->get<std::string>());
      return true;
    }
    // A class without a string "library" is not accepted; only "systemClass" may stand alone.
    const auto name = json.find("class");
    const auto library = json.find("library");
    if (name != json.end() && name->is_string() && library != json.end() && library->is_string()) {
      type = MemberType::userClass(name->get<std::string>(), library->get<std::string>());
      return true;
    }
  }
  error =
      "expected a type: a primitive name, String, Object, ObjectArray, StringArray, "
      "\"<primitive>[]\", {\"systemClass\": name} or {\"class\": name, \"library\": name}";
  return false;
}

// The value must hold a primitive, because its type is dereferenced unchecked. JsonWriter tests
// isPrimitive first.
Json primitiveToJson(const Value& value) {
  switch (*value.primitiveType()) {
    case PrimitiveType::Boolean:
      return *value.get<bool>();
    case PrimitiveType::Byte:
      return *value.get<std::uint8_t>();
    case PrimitiveType::SByte:
      return *value.get<std::int8_t>();
    case PrimitiveType::Int16:
      return *value.get<std::int16_t>();
    case PrimitiveType::UInt16:
      return *value.get<std::uint16_t>();
    case PrimitiveType::Int32:
      return *value.get<std::int32_t>();
    case PrimitiveType::UInt32:
      return *value.get<std::uint32_t>();
    case PrimitiveType::Int64:
      return *value.get<std::int64_t>();
    case PrimitiveType::UInt64:
      return *value.get<std::uint64_t>();
    case PrimitiveType::Single:
      return floatToJson(*value.get<float>());
    case PrimitiveType::Double:
      return floatToJson(*value.get<double>());
    case PrimitiveType::Decimal:
      // Kept as text because a JSON number would pass through double and could lose digits.
      return value.get<Decimal>()->text;
    case PrimitiveType::Char: {
      const char16_t unit = *value.get<char16_t>();
      // Half a surrogate pair has no UTF-8 form of its own, so it is written as a number: 0xD83D
      // becomes 55357.
      if (isSurrogate(unit)) return static_cast<std::uint16_t>(unit);
      std::string text;
      appendUtf8(text, unit);
      return text;
    }
    case PrimitiveType::TimeSpan: {
      const TimeSpan& t = *value.get<TimeSpan>();
      return Json{{"ticks", t.ticks}, {"text", t.toString()}};
    }
    case PrimitiveType::DateTime: {
      const DateTime& d = *value.get<DateTime>();
      return Json{{"ticks", d.ticks}, {"kind", dateTimeKindName(d.kind)}, {"text", d.toString()}};
    }
  }
  return nullptr;
}

bool primitiveFromJson(const Json& json, PrimitiveType type, Value& value, std::string& error) {
  switch (type) {
    case PrimitiveType::Boolean:
      if (!json.is_boolean()) {
        error = "expected true or false";
        return false;
      }
      value = json.get<bool>();
      return true;
    case PrimitiveType::Byte:
      return integerFromJson<std::uint8_t>(json, value, error);
    case PrimitiveType::SByte:
      return integerFromJson<std::int8_t>(json, value, error);
    case PrimitiveType::Int16:
      return integerFromJson<std::int16_t>(json, value, error);
    case PrimitiveType::UInt16:
      return integerFromJson<std::uint16_t>(json, value, error);
    case PrimitiveType::Int32:
      return integerFromJson<std::int32_t>(json, value, error);
    case PrimitiveType::UInt32:
      return integerFromJson<std::uint32_t>(json, value, error);
    case PrimitiveType::Int64:
      return integerFromJson<std::int64_t>(json, value, error);
    case PrimitiveType::UInt64:
      return integerFromJson<std::uint64_t>(json, value, error);
    case PrimitiveType::Single:
      return floatFromJson<float>(json, value, error);
    case PrimitiveType::Double:
      return floatFromJson<double>(json, value, error);
    case PrimitiveType::Char:
      return charFromJson(json, value, error);
    case PrimitiveType::Decimal:
      // Only text is accepted: "12.5" passes, the JSON number 12.5 does not.
      if (!json.is_string() || !Decimal::isValidText(json.get_ref<const std::string&>())) {
        error = "expected decimal text such as \"12.5\"";
        return false;
      }
      value = Decimal{json.get<std::string>()};
      return true;
    case PrimitiveType::TimeSpan: {
      std::int64_t ticks = 0;
      if (!ticksFromJson(json, ticks, error)) return false;
      value = TimeSpan{ticks};
      return true;
    }
    case PrimitiveType::DateTime: {
      std::int64_t ticks = 0;
      if (!ticksFromJson(json, ticks, error)) return false;
      // A missing "kind" means Unspecified, but one that is present must be a known name.
      DateTime d{ticks, DateTimeKind::Unspecified};
      if (const auto kind = json.find("kind"); kind != json.end()) {
        auto parsed =
            kind->is_string() ? dateTimeKindFromName(kind->get<std::string>()) : std::nullopt;
        if (!parsed) {
          error = "\"kind\" must be Unspecified, Utc, Local or LocalAmbiguousDst";
          return false;
        }
        d.kind = *parsed;
      }
      if (!d.valid()) {
        error = fmt::format("DateTime ticks must be within 0..{}", DateTime::kMaxTicks);
        return false;
      }
      value = d;
      return true;
    }
  }
  error = "invalid primitive type";
  return false;
}

}  // namespace engine::storage::nrbf::internal
