// The balance lab's page: one self-contained HTML file (no script, nothing fetched) with a chart
// for each figure a designer tunes by, the skills side by side, and the numbers in a table
// under each chart.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

// The page for a summary of labSummary.
std::string reportPage(const nlohmann::json& summary);

// Writes the page to `path` whole (a temporary file renamed); false with `error` set on failure.
bool writeReport(const nlohmann::json& summary, const std::string& path, std::string& error);
