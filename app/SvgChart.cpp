/*
 * Builds bar and line charts as SVG text. Both kinds first choose a value axis from zero to a
 * round number above the largest value, then append the grid, the marks, the labels and the
 * legend; later elements are painted over earlier ones. Values become heights through one flipped
 * scale, because y grows downwards in SVG. Names and labels from the caller pass through
 * htmlEscape, and values that are not finite are left out of the drawing.
 */
#include "app/SvgChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The plot area comes to 540 by 232, with its bottom edge at y 248. The margin under it holds the
// tick labels, the x label and the legend row.
constexpr double kWidth = 620, kHeight = 320;
constexpr double kLeft = 64, kRight = 16, kTop = 16, kBottom = 72;
constexpr double kPlotWidth = kWidth - kLeft - kRight, kPlotHeight = kHeight - kTop - kBottom;
const char* const kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd",
                                "#ff7f0e", "#17becf", "#8c564b", "#e377c2"};

// Colours repeat after the eighth series: index 8 gets the first one again.
const char* colour(std::size_t series) {
  return kColours[series % (sizeof kColours / sizeof kColours[0])];
}

// Six significant digits hide the drift of ticks made by repeated addition: 0.30000000000000004
// prints as 0.3.
std::string number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", v);
  return buffer;
}

std::string at(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

// A tick step of 1, 2 or 5 times a power of ten giving about five ticks up to `top`.
double tickStep(double top) {
  // `top` must be above zero for the logarithm. For 23, raw is 4.6 and power 1, so the step is 5;
  // for 40, raw is 8, which passes 5, so the step is 10.
  const double raw = top / 5;
  const double power = std::pow(10, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0}) {
    if (raw <= m * power) return m * power;
  }
  return 10 * power;
}

struct Axis {
  double low = 0, high = 1, step = 0.2;
};

Axis axis(double low, double high) {
  // Widens an empty range to one unit, which keeps tickStep away from zero; written with a
  // negation, the test catches NaN too.
  if (!(high > low)) high = low + 1;
  Axis a;
  // The ends move outwards to whole steps: 3 to 27 gets step 5 and runs from 0 to 30.
  a.step = tickStep(high - low);
  a.low = std::floor(low / a.step) * a.step;
  a.high = std::ceil(high / a.step) * a.step;
  return a;
}

// Starting from zero means a chart without positive values gives 0, which axis then widens to 0 to
// 1.
double largest(const std::vector<ChartSeries>& series) {
  double top = 0;
  for (const ChartSeries& s : series) {
    for (double v : s.values) {
      if (std::isfinite(v)) top = std::max(top, v);
    }
  }
  return top;
}

std::string open() {
  return "<svg width=\"" + at(kWidth) + "\" height=\"" + at(kHeight) + "\" viewBox=\"0 0 " +
         at(kWidth) + " " + at(kHeight) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
}

// The y axis with its grid lines and label; `y` maps a value to its height.
std::string yAxis(const Axis& a, const std::string& label) {
  std::string out;
  // The half step of slack keeps the last tick when rounding in the repeated addition lands
  // slightly above a.high.
  for (double v = a.low; v <= a.high + a.step / 2; v += a.step) {
    const double y = kTop + kPlotHeight * (1 - (v - a.low) / (a.high - a.low));
    out += "<line x1=\"" + at(kLeft) + "\" y1=\"" + at(y) + "\" x2=\"" + at(kLeft + kPlotWidth) +
           "\" y2=\"" + at(y) + "\" stroke=\"#ddd\"/>\n";
    out += "<text x=\"" + at(kLeft - 6) + "\" y=\"" + at(y + 4) + "\" text-anchor=\"end\">" +
           number(v) + "</text>\n";
  }
  out += "<text transform=\"translate(14," + at(kTop + kPlotHeight / 2) +
         ") rotate(-90)\" text-anchor=\"middle\">" + htmlEscape(label) + "</text>\n";
  out += "<line x1=\"" + at(kLeft) + "\" y1=\"" + at(kTop + kPlotHeight) + "\" x2=\"" +
         at(kLeft + kPlotWidth) + "\" y2=\"" + at(kTop + kPlotHeight) + "\" stroke=\"#444\"/>\n";
  return out;
}

std::string legend(const std::vector<ChartSeries>& series) {
  std::string out;
  double x = kLeft;
  const double y = kHeight - 14;
  for (std::size_t i = 0; i < series.size(); ++i) {
    out += "<rect x=\"" + at(x) + "\" y=\"" + at(y - 10) + "\" width=\"12\" height=\"12\" fill=\"" +
           colour(i) + "\"/>\n";
    out += "<text x=\"" + at(x + 16) + "\" y=\"" + at(y) + "\">" + htmlEscape(series[i].name) +
           "</text>\n";
    // Text width is estimated at 7 units a byte, and 28 covers the swatch and gaps, so a
    // three-letter name moves the next entry by 49.
    x += 28 + 7 * static_cast<double>(series[i].name.size());
  }
  return out;
}

// a.low lands on the plot's bottom edge and a.high on its top: on an axis from 0 to 25, the value
// 23 gives 34.56.
double heightOf(const Axis& a, double v) {
  return kTop + kPlotHeight * (1 - (v - a.low) / (a.high - a.low));
}

}  // namespace

// Works one character at a time, so the ampersands it writes are not escaped again. Quotes are
// replaced as well, which makes the result usable inside attributes.
std::string htmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string barChart(const std::vector<std::string>& categories,
                     const std::vector<ChartSeries>& series, const std::string& yLabel) {
  const Axis a = axis(0, largest(series));
  std::string out = open() + yAxis(a, yLabel);
  // The lower bound of 1 avoids dividing by zero for empty input. Three categories and two series
  // give groups of 180 and bars of 72, as the bars share 80% of a group.
  const double group =
      kPlotWidth / static_cast<double>(std::max<std::size_t>(1, categories.size()));
  const double bar = group * 0.8 / static_cast<double>(std::max<std::size_t>(1, series.size()));
  for (std::size_t c = 0; c < categories.size(); ++c) {
    const double left = kLeft + group * static_cast<double>(c) + group * 0.1;
    for (std::size_t s = 0; s < series.size(); ++s) {
      // A series shorter than the category list leaves a gap here instead of a bar of height zero.
      const double v = c < series[s].values.size() ? series[s].values[c] : NAN;
      if (!std::isfinite(v)) continue;
      const double top = heightOf(a, v);
      out += "<rect x=\"" + at(left + bar * static_cast<double>(s)) + "\" y=\"" + at(top) +
             "\" width=\"" + at(bar * 0.92) + "\" height=\"" + at(kTop + kPlotHeight - top) +
             "\" fill=\"" + colour(s) + "\"><title>" + htmlEscape(series[s].name) + ", " +
             htmlEscape(categories[c]) + ": " + number(v) + "</title></rect>\n";
    }
    // The bars start a tenth into the group, so adding 0.4 of it puts the label at the centre.
    out += "<text x=\"" + at(left + group * 0.4) + "\" y=\"" + at(kTop + kPlotHeight + 16) +
           "\" text-anchor=\"middle\">" + htmlEscape(categories[c]) + "</text>\n";
  }
  return out + legend(series) + "</svg>\n";
}

std::string lineChart(const std::vector<double>& xs, const std::vector<ChartSeries>& series,
                      const std::string& xLabel, const std::string& yLabel) {
  const Axis a = axis(0, largest(series));
  // The range is read from the first and last x, so xs must be in ascending order.
  Axis x = xs.empty() ? Axis{} : axis(xs.front(), xs.back());
  // Whole x values (match numbers) get whole ticks.
  if (std::all_of(xs.begin(), xs.end(), [](double v) { return v == std::floor(v); }) &&
      x.step < 1) {
    // For matches 1 to 3 the computed step is 0.5, which would label 1.5 and 2.5; raised to 1, the
    // ticks are 1, 2 and 3.
    x.step = 1;
    x.low = std::floor(x.low);
    x.high = std::ceil(x.high);
  }
  auto left = [&](double v) { return kLeft + kPlotWidth * (v - x.low) / (x.high - x.low); };
  std::string out = open() + yAxis(a, yLabel);
  for (double v = x.low; v <= x.high + x.step / 2; v += x.step) {
    out += "<text x=\"" + at(left(v)) + "\" y=\"" + at(kTop + kPlotHeight + 16) +
           "\" text-anchor=\"middle\">" + number(v) + "</text>\n";
  }
  out += "<text x=\"" + at(kLeft + kPlotWidth / 2) + "\" y=\"" + at(kTop + kPlotHeight + 34) +
         "\" text-anchor=\"middle\">" + htmlEscape(xLabel) + "</text>\n";
  for (std::size_t s = 0; s < series.size(); ++s) {
    std::string points, dots;
    // Stops at the shorter of the two lists. A skipped value does not break the line: its
    // neighbours are joined directly.
    for (std::size_t i = 0; i < xs.size() && i < series[s].values.size(); ++i) {
      const double v = series[s].values[i];
      if (!std::isfinite(v)) continue;
      const std::string px = at(left(xs[i])), py = at(heightOf(a, v));
      points += px + "," + py + " ";
      dots += "<circle cx=\"" + px + "\" cy=\"" + py + "\" r=\"3\" fill=\"" + colour(s) +
              "\"><title>" + htmlEscape(series[s].name) + ", " + number(xs[i]) + ": " + number(v) +
              "</title></circle>\n";
    }
    // The dots follow the line so that they lie on top of it, where the pointer can reach their
    // titles.
    out += "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" + std::string(colour(s)) +
           "\" points=\"" + points + "\"/>\n" + dots;
  }
  return out + legend(series) + "</svg>\n";
}
