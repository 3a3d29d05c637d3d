// How labels write numbers: the device's number format without digit grouping (the decimal
// separator of the user's locale), and the K/M/B abbreviations of large values.
#pragma once

#include "game/core/EventAction.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Tamsel::UI {

// The user's decimal separator (LANG, LC_ALL, ...), read once; a full stop when the locale cannot
// be had.
char decimalSeparator();
// Fixed-point with `places` digits after the separator, rounded; no separator for 0 places.
std::string fixed(double v, int places, char separator = decimalSeparator());
// The band is chosen from the whole base-10 exponent before rounding: 999,999 with one place is
// "1000.0K". Values below 1000 (and below 1) are written with no places and no letter.
std::string abbreviate(float v, int places);
// As abbreviate, on an integer divided in integer arithmetic and written with two places:
// 12,345 is "12.00K"; values under 1000 and beyond the billions are plain decimal.
std::string abbreviateInt(std::int32_t v);

// A label's number from an argument list: objs[1] as the type asked for, failing that the
// value of a value asset at objs[0] (an IntObject for integers, a FloatObject for floats).
std::optional<std::int32_t> intArgument(const Objs& objs);
std::optional<float> floatArgument(const Objs& objs);

}  // namespace Tamsel::UI
