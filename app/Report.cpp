/*
 * Turns the lab's summary JSON into one HTML page and saves it. Page refers to the summary's
 * bySkill array and keeps a display name for each entry, so names_[i] belongs to bySkill_[i]. Its
 * chart sections walk that array by index and feed the same figures to a chart series and to a
 * table, then return the markup. reportPage joins these pieces under a heading built from the
 * plan, and writeReport puts the result on disk.
 */
#include "app/Report.h"

#include "app/LabSummary.h"
#include "app/SvgChart.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

using nlohmann::json;

namespace {

// A key that is absent or holds something other than a number reads as 0, so a summary lacking a
// figure still gives a page.
double num(const json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<double>() : 0;
}

// NaN and infinity come out as "-", which is how the tables show a figure that has no data behind
// it.
std::string fixed(double v, int decimals) {
  if (!std::isfinite(v)) return "-";
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

// A percentage: 3 of 4 gives 75. With nothing to divide by it is NaN and not 0, so "no matches"
// stays distinct from "no wins" and fixed() prints it as "-".
double share(double part, double whole) {
  return whole > 0 ? 100 * part / whole : NAN;
}

// "Arena1" for "Game/Versus/Arena1".
std::string shortName(const std::string& stage) {
  const auto slash = stage.find_last_of('/');
  const std::string name = slash == std::string::npos ? stage : stage.substr(slash + 1);
  return name.empty() ? "(none)" : name;
}

// Cells are kept as plain text and escaped only in html(), so callers must not escape them first.
// Rows are not padded: whoever adds a heading must also push one cell onto each row, or the
// columns shift.
struct Table {
  std::vector<std::string> head;
  std::vector<std::vector<std::string>> rows;
  // A table whose rows start with these names, for the columns to fill in.
  static Table named(const std::string& corner, const std::vector<std::string>& names) {
    Table t{{corner}, {}};
    for (const std::string& n : names)
      t.rows.push_back({n});
    return t;
  }
  std::string html() const {
    std::string out = "<table><tr>";
    for (const std::string& h : head)
      out += "<th>" + htmlEscape(h) + "</th>";
    out += "</tr>\n";
    for (const auto& row : rows) {
      out += "<tr>";
      for (const std::string& cell : row)
        out += "<td>" + htmlEscape(cell) + "</td>";
      out += "</tr>\n";
    }
    return out + "</table>\n";
  }
};

// The chart goes in as it is because it is already markup, while the title and the table's cells
// are escaped.
std::string section(const std::string& title, const std::string& chart, const Table& table) {
  return "<section><h2>" + htmlEscape(title) + "</h2>\n" + chart + table.html() + "</section>\n";
}

class Page {
 public:
  // The summary must contain "bySkill": operator[] on a const json cannot add a missing key.
  explicit Page(const json& summary) : bySkill_(summary["bySkill"]) {
    for (const json& s : bySkill_)
      names_.push_back("skill " + skillText(num(s, "skill")));
  }

  // Player win rates over the entries of `key` ("byArena", "byPlanned"), named by `field`.
  std::string winRates(const std::string& title, const char* key, const char* field,
                       const std::function<std::string(const std::string&)>& label) const {
    // The names are gathered over all skills first, so each skill fills the same rows in the same
    // sorted order. An arena that only one skill reached shows "0 / 0 (-%)" for the others.
    std::set<std::string> names;
    for (const json& s : bySkill_) {
      for (const json& e : s[key])
        names.insert(e[field].get<std::string>());
    }
    std::vector<std::string> categories;
    for (const std::string& n : names)
      categories.push_back(label(n));
    std::vector<ChartSeries> series;
    // The corner heading passes through the label function too; "arena" has no slash, so shortName
    // leaves it unchanged.
    Table table = Table::named(label(field), categories);
    for (std::size_t i = 0; i < bySkill_.size(); ++i) {
      ChartSeries line{names_[i], {}};
      table.head.push_back(names_[i] + ": player wins / matches");
      std::size_t row = 0;
      // This walks the set in the order the categories were built from, which keeps row in step
      // with both the table and the chart.
      for (const std::string& n : names) {
        double wins = 0, matches = 0;
        for (const json& e : bySkill_[i][key]) {
          // Entries are not added up: each name is expected once per skill, and if it came twice
          // the last one would count.
          if (e[field] != n) continue;
          wins = num(e, "playerWins");
          matches = num(e, "matches");
        }
        line.values.push_back(share(wins, matches));
        table.rows[row++].push_back(fixed(wins, 0) + " / " + fixed(matches, 0) + " (" +
                                    fixed(share(wins, matches), 0) + "%)");
      }
      series.push_back(std::move(line));
    }
    return section(title, barChart(categories, series, "player wins (%)"), table);
  }

  std::string roundLengths() const {
    std::size_t buckets = 0;
    double width = 10;
    for (const json& s : bySkill_) {
      // Histograms may differ in length, so the longest sets the number of rows. Their buckets
      // must be equally wide for every skill, since one width, the last read, labels them all.
      buckets = std::max(buckets, s["roundSeconds"]["counts"].size());
      width = num(s["roundSeconds"], "bucket");
    }
    std::vector<double> xs;
    Table table{{"round length (s)"}, {}};
    for (std::size_t b = 0; b < buckets; ++b) {
      // A bucket is plotted at its middle but labelled by its edges: with a width of 10, bucket 2
      // lies at 25 and reads "20-30".
      xs.push_back((static_cast<double>(b) + 0.5) * width);
      table.rows.push_back({fixed(static_cast<double>(b) * width, 0) + "-" +
                            fixed(static_cast<double>(b + 1) * width, 0)});
    }
    std::vector<ChartSeries> series;
    for (std::size_t i = 0; i < bySkill_.size(); ++i) {
      const json& counts = bySkill_[i]["roundSeconds"]["counts"];
      const double rounds = num(bySkill_[i], "rounds");
      ChartSeries line{names_[i], {}};
      table.head.push_back(names_[i] + ": rounds");
      for (std::size_t b = 0; b < buckets; ++b) {
        // A skill whose histogram ends earlier had no rounds that long, so the buckets past its
        // end count as 0.
        const double n = b < counts.size() ? counts[b].get<double>() : 0;
        line.values.push_back(share(n, rounds));
        table.rows[b].push_back(fixed(n, 0) + " (" + fixed(share(n, rounds), 0) + "%)");
      }
      series.push_back(std::move(line));
    }
    return section("Round lengths", lineChart(xs, series, "seconds of game time", "rounds (%)"),
                   table);
  }

  std::string timerRounds() const {
    std::vector<ChartSeries> series;
    Table table{{"", "rounds", "ended by the timer", "share"}, {}};
    for (std::size_t i = 0; i < bySkill_.size(); ++i) {
      const double rounds = num(bySkill_[i], "rounds"),
                   timed = num(bySkill_[i], "roundsEndedByTime");
      // One category with a single value per skill puts the skills next to each other as bars. The
      // table is turned round here, with a row and not a column for each skill.
      series.push_back({names_[i], {share(timed, rounds)}});
      table.rows.push_back(
          {names_[i], fixed(rounds, 0), fixed(timed, 0), fixed(share(timed, rounds), 0) + "%"});
    }
    return section("Rounds ended by the timer",
                   barChart({"rounds ended by the timer"}, series, "rounds (%)"), table);
  }

  std::string shots() const {
    const std::vector<std::string> categories = {"player shots", "player through the gap",
                                                 "ai shots", "ai through the gap"};
    // Parallel to categories: keys[k] fills row k and bar k, so the two lists must keep the same
    // order and length.
    const char* const keys[] = {"playerShots", "playerThroughGap", "aiShots", "aiThroughGap"};
    std::vector<ChartSeries> series;
    Table table = Table::named("per match", categories);
    for (std::size_t i = 0; i < bySkill_.size(); ++i) {
      const double matches = num(bySkill_[i], "matches");
      ChartSeries bars{names_[i], {}};
      table.head.push_back(names_[i]);
      for (std::size_t k = 0; k < 4; ++k) {
        const double total = num(bySkill_[i], keys[k]);
        // 30 shots over 12 matches read "2.5 (30 in all)"; with no matches the mean is NaN and
        // shows as "-".
        const double perMatch = matches > 0 ? total / matches : NAN;
        bars.values.push_back(perMatch);
        table.rows[k].push_back(fixed(perMatch, 1) + " (" + fixed(total, 0) + " in all)");
      }
      series.push_back(std::move(bars));
    }
    return section("Shots and shots through the gap, per side",
                   barChart(categories, series, "per match"), table);
  }

  // The mean of `key` over the careers after each match.
  std::string overMatches(const std::string& title, const char* key) const {
    // The longest career among the skills sets the length of the axis and the number of rows.
    int matches = 0;
    for (const json& s : bySkill_) {
      for (const json& p : s["overMatches"])
        matches = std::max(matches, p["match"].get<int>());
    }
    std::vector<double> xs;
    Table table{{"after match"}, {}};
    for (int m = 1; m <= matches; ++m) {
      xs.push_back(m);
      table.rows.push_back({std::to_string(m)});
    }
    std::vector<ChartSeries> series;
    for (std::size_t i = 0; i < bySkill_.size(); ++i) {
      // Slots start as NaN, so a match without an entry shows "-" in the table and not a false 0.
      // Match numbers count from 1 and must not be lower: match 3 is stored in slot 2.
      ChartSeries line{names_[i], std::vector<double>(static_cast<std::size_t>(matches), NAN)};
      for (const json& p : bySkill_[i]["overMatches"])
        line.values[static_cast<std::size_t>(p["match"].get<int>() - 1)] = num(p, key);
      table.head.push_back(names_[i] + ": mean of the careers");
      for (int m = 0; m < matches; ++m)
        table.rows[static_cast<std::size_t>(m)].push_back(
            fixed(line.values[static_cast<std::size_t>(m)], 1));
      series.push_back(std::move(line));
    }
    // The title doubles as the label of the chart's value axis.
    return section(title, lineChart(xs, series, "match", title), table);
  }

  std::string upgrades() const {
    // An upgrade gets a row if it is listed for at least one skill; for a skill that does not list
    // it, num() gives 0.
    std::set<std::string> buffs;
    for (const json& s : bySkill_) {
      for (const auto& [buff, n] : s["upgradesBought"].items())
        buffs.insert(buff);
    }
    const std::vector<std::string> categories(buffs.begin(), buffs.end());
    std::vector<ChartSeries> series;
    Table table = Table::named("upgrade", categories);
    for (std::size_t i = 0; i < bySkill_.size(); ++i) {
      const double careers = num(bySkill_[i], "careers");
      ChartSeries bars{names_[i], {}};
      table.head.push_back(names_[i] + ": per career (in all)");
      for (std::size_t b = 0; b < categories.size(); ++b) {
        const double total = num(bySkill_[i]["upgradesBought"], categories[b].c_str());
        // Divided by careers and not by matches, unlike the shots.
        bars.values.push_back(careers > 0 ? total / careers : NAN);
        table.rows[b].push_back(fixed(bars.values.back(), 1) + " (" + fixed(total, 0) + ")");
      }
      series.push_back(std::move(bars));
    }
    return section("Upgrades bought", barChart(categories, series, "per career"), table);
  }

  std::string overview() const {
    Table table{{"", "careers", "matches", "player wins", "rounds", "mean round (s)",
                 "cash earned per career", "trophies per career", "score mismatches"},
                {}};
    for (std::size_t i = 0; i < bySkill_.size(); ++i) {
      const json& s = bySkill_[i];
      const double careers = num(s, "careers");
      // Careers, matches, rounds and mismatches are totals, while cash and trophies are divided by
      // the number of careers so that skills with different counts can be compared.
      table.rows.push_back({names_[i], fixed(careers, 0), fixed(num(s, "matches"), 0),
                            fixed(share(num(s, "playerMatchWins"), num(s, "matches")), 0) + "%",
                            fixed(num(s, "rounds"), 0), fixed(num(s["roundSeconds"], "mean"), 1),
                            fixed(careers > 0 ? num(s, "cashEarned") / careers : NAN, 0),
                            fixed(careers > 0 ? num(s, "trophies") / careers : NAN, 1),
                            fixed(num(s, "scoreMismatches"), 0)});
    }
    return table.html();
  }

 private:
  // A reference, not a copy: the summary must outlive the Page.
  const json& bySkill_;
  std::vector<std::string> names_;
};

}  // namespace

std::string reportPage(const json& summary) {
  const json& plan = summary["plan"];
  std::string skills;
  for (const json& s : plan["skills"])
    skills += (skills.empty() ? "" : ", ") + s.dump();
  const Page page(summary);
  // Numbers from the plan go in through dump(), as JSON writes them. The ads and clock texts use
  // get<std::string>() because dump() would leave quotes round them, and it throws if they are not
  // strings. The clock is optional and is left out when the plan has none.
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
      "<title>Gapshot balance lab</title>\n<style>\n"
      "body{font-family:sans-serif;margin:24px;color:#222}\n"
      "main{display:grid;grid-template-columns:repeat(auto-fill,minmax(660px,1fr));gap:24px}\n"
      "section{border:1px solid #ddd;border-radius:6px;padding:8px 12px}\n"
      "h2{font-size:16px;margin:4px 0}\n"
      "table{border-collapse:collapse;font-size:12px;margin-top:6px}\n"
      "th,td{border:1px solid #ccc;padding:2px 8px;text-align:right}\n"
      "th:first-child,td:first-child{text-align:left}\n</style></head><body>\n"
      "<h1>Gapshot balance lab</h1>\n<p>" +
      htmlEscape(plan["careers"].dump() + " careers for each skill (" + skills + "), " +
                 plan["matches"].dump() + " matches each, seed " + plan["seed"].dump() + ", ads " +
                 plan["ads"].get<std::string>() +
                 (plan.contains("clock") ? ", from " + plan["clock"].get<std::string>() : "")) +
      "</p>\n";
  const std::string missing = missingCareers(summary);
  if (!missing.empty())
    html += "<p><strong>Part of the plan only; missing: " + htmlEscape(missing) + "</strong></p>\n";
  // The overview table stands before <main>, outside the grid, so it is not squeezed into one of
  // the grid's columns.
  html += page.overview() + "<main>\n";
  html += page.winRates("Player win rate by arena", "byArena", "arena", shortName);
  html += page.winRates("Player win rate by planned outcome", "byPlanned", "planned",
                        [](const std::string& n) { return n; });
  html += page.roundLengths();
  html += page.timerRounds();
  html += page.shots();
  html += page.overMatches("Cash", "cash");
  html += page.overMatches("Trophies", "trophies");
  html += page.upgrades();
  return html + "</main>\n</body></html>\n";
}

bool writeReport(const json& summary, const std::string& path, std::string& error) {
  // The page is built before any file is opened, so an exception from a malformed summary leaves
  // the disk untouched.
  const std::string page = reportPage(summary);
  // The temporary file lies beside the target, because a rename cannot cross file systems.
  const std::filesystem::path target(path), temporary = target.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << page;
    // Flushing before the check brings out errors of writes still held in the buffer. The
    // enclosing block then closes the stream before the rename.
    out.flush();
    if (!out) {
      error = "cannot write " + temporary.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, target, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    error = "cannot write " + path + ": " + ec.message();
    return false;
  }
  return true;
}
