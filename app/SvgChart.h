// Small inline SVG charts for the lab's report: grouped bars and lines, one colour per series,
// with axes, ticks and a legend.
#pragma once

#include <string>
#include <vector>

// Text safe inside HTML and SVG elements and attribute values.
std::string htmlEscape(const std::string& text);

struct ChartSeries {
  std::string name;
  std::vector<double> values;  // one per category or x; NaN where the series has no value
};

// Bars grouped by category, a bar per series in each group.
std::string barChart(const std::vector<std::string>& categories,
                     const std::vector<ChartSeries>& series, const std::string& yLabel);

// A line per series over the x values, which grow from left to right.
std::string lineChart(const std::vector<double>& xs, const std::vector<ChartSeries>& series,
                      const std::string& xLabel, const std::string& yLabel);
