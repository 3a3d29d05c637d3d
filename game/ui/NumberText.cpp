/*
 * Formats numbers for labels and takes them out of event argument lists. The abbreviating
 * functions choose a letter from the decimal exponent, scale the value and pass it to fixed, which
 * rounds it and puts in the separator.
 */
#include "game/ui/NumberText.h"

#include "game/core/ValueObjects.h"

#include <cmath>
#include <fmt/format.h>
#include <locale>

namespace Tamsel::UI {
namespace {
// The whole base-10 exponent, truncated toward zero; values of 0 or less fall into no band.
int exponent(double v) {
  // The check keeps log10 away from zero and negatives, whose infinite or NaN results have no
  // defined conversion to int.
  return v > 0 ? static_cast<int>(std::trunc(std::log10(v))) : 0;
}
}  // namespace

char decimalSeparator() {
  static const char separator = [] {
    try {
      return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
    } catch (const std::exception&) {
      return '.';
    }
  }();
  return separator;
}

std::string fixed(double v, int places, char separator) {
  std::string text = fmt::format("{:.{}f}", v, places < 0 ? 0 : places);
  // This format always writes a full stop, whatever the locale, and at most one, so replacing the
  // first is enough.
  if (const auto dot = text.find('.'); dot != std::string::npos) text[dot] = separator;
  return text;
}

std::string abbreviate(float v, int places) {
  const int e = exponent(v);
  // 12,345 has exponent 4 and is scaled to 12.345; one place makes it "12.3K" where the separator
  // is a full stop.
  if (e >= 3 && e <= 5) return fixed(v / 1e3, places) + "K";
  if (e >= 6 && e <= 8) return fixed(v / 1e6, places) + "M";
  if (e >= 9 && e <= 11) return fixed(v / 1e9, places) + "B";
  return fixed(v, 0);
}

std::string abbreviateInt(std::int32_t v) {
  const int e = exponent(static_cast<float>(v));
  if (e >= 3 && e <= 5) return fixed(v / 1000, 2) + "K";
  if (e >= 6 && e <= 8) return fixed(v / 1000000, 2) + "M";
  if (e == 9) return fixed(v / 1000000000, 2) + "B";
  return std::to_string(v);
}

std::optional<std::int32_t> intArgument(const Objs& objs) {
  if (auto v = objs.get<std::int32_t>(1)) return v;
  if (auto* asset = objs.object<IntObject>(0)) return asset->value;
  return std::nullopt;
}

std::optional<float> floatArgument(const Objs& objs) {
  if (auto v = objs.get<float>(1)) return v;
  if (auto* asset = objs.object<FloatObject>(0)) return asset->value;
  return std::nullopt;
}

}  // namespace Tamsel::UI
