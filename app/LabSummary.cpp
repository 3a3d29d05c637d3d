/*
 * Turns the records of many played careers into one summary with totals for each skill, and
 * checks, merges and prints such summaries. labSummary sorts the records by their place in the
 * plan and has skillTotals add up each skill's group. mergeLabSummaries checks the parts against
 * one plan, then runs labSummary again on the joined records instead of adding the parts' totals.
 * missingCareers and labSummaryText start from a finished summary. Reading figures is lenient, but
 * LabPlan::fromJson is strict, because the plan decides which records belong.
 */
#include "app/LabSummary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

using nlohmann::json;

namespace {

// Round lengths are counted in buckets of this many seconds.
constexpr double kRoundBucketSeconds = 10;

// Readers that take a missing or mistyped member (a hand-edited file) as zero or empty.
double number(const json& j, const char* key) {
  if (!j.is_object()) return 0;
  const auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<double>() : 0;
}
std::int64_t count(const json& j, const char* key) {
  // Counts pass through a double, so a hand-edited 2.6 is taken as 3 instead of being refused.
  return static_cast<std::int64_t>(std::llround(number(j, key)));
}
std::string textField(const json& j, const char* key) {
  if (!j.is_object()) return "";
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : "";
}
const json& list(const json& j, const char* key) {
  // The fallback is static because the function returns a reference; otherwise the result points
  // into `j`, which must outlive its use.
  static const json empty = json::array();
  if (!j.is_object()) return empty;
  const auto it = j.find(key);
  return it != j.end() && it->is_array() ? *it : empty;
}

// The skill as the plan lists it, or -1.
int skillIndex(const LabPlan& plan, const json& career) {
  if (!career.is_object() || !career.contains("skill") || !career["skill"].is_number()) return -1;
  const double skill = career["skill"].get<double>();
  for (std::size_t i = 0; i < plan.skills.size(); ++i) {
    // Exact comparison works because both sides are the double that the skill's short text reads
    // as. A record holding 0.3 matches a plan's 0.3f, while the float widened directly, about
    // 0.3000000119, would match nothing.
    if (skillValue(plan.skills[i]) == skill) return static_cast<int>(i);
  }
  return -1;
}

// Gives 0 for a number outside the plan or not stored as an integer: with 8 careers, 8 stays 8,
// while 9 and 3.0 both give 0.
int careerNumber(const LabPlan& plan, const json& career) {
  if (!career.is_object() || !career.contains("career") || !career["career"].is_number_integer())
    return 0;
  const auto n = career["career"].get<std::int64_t>();
  return n >= 1 && n <= plan.careers ? static_cast<int>(n) : 0;
}

// Members summed as they are over a skill's careers. Trophies and arenaReached describe where one
// career ended, so their sums only mean something once divided by the number of careers, as
// labSummaryText does.
const char* const kTotals[] = {
    "matches",         "playerMatchWins",  "aiMatchWins",       "rounds",
    "playerRoundWins", "aiRoundWins",      "roundsEndedByTime", "playerShots",
    "aiShots",         "playerThroughGap", "aiThroughGap",      "scoreMismatches",
    "giftsCollected",  "adsShown",         "trophies",          "arenaReached"};

struct Tally {
  std::int64_t matches = 0, playerWins = 0;
  json toJson(const char* key, const std::string& name) const {
    return {{key, name}, {"matches", matches}, {"playerWins", playerWins}};
  }
};

// Walks each career's matches and their rounds once, filling the groupings side by side. An empty
// `careers` still gives a full entry, with zeros and empty lists.
json skillTotals(const LabPlan& plan, float skill, const std::vector<const json*>& careers) {
  json totals = {{"skill", skillValue(skill)}, {"careers", static_cast<int>(careers.size())}};
  for (const char* key : kTotals) {
    std::int64_t sum = 0;
    for (const json* c : careers)
      sum += count(*c, key);
    totals[key] = sum;
  }
  double earned = 0, spent = 0;
  std::map<std::string, Tally> arenas, planned;
  std::vector<std::int64_t> roundBuckets;
  double roundSeconds = 0;
  std::int64_t roundsTimed = 0;
  std::map<std::string, std::int64_t> upgrades;
  struct Point {
    int careers = 0;
    double cash = 0, trophies = 0;
  };
  // Slot 0 stands for match 1, so the index is the match number less one.
  std::vector<Point> overMatches(static_cast<std::size_t>(plan.matches));
  for (const json* c : careers) {
    earned += number(*c, "cashEarned");
    spent += number(*c, "cashSpent");
    if (c->contains("upgradesBought") && (*c)["upgradesBought"].is_object()) {
      for (const auto& [buff, n] : (*c)["upgradesBought"].items())
        upgrades[buff] += n.is_number() ? n.get<std::int64_t>() : 0;
    }
    for (const json& m : list(*c, "perMatch")) {
      const bool won = textField(m, "played") == "player";
      // Each match is counted twice, once under its arena and once under its planned outcome. One
      // without a name goes under the empty name, so both groupings add up to the same number of
      // matches.
      for (auto* tally : {&arenas[textField(m, "arena")], &planned[textField(m, "planned")]}) {
        ++tally->matches;
        tally->playerWins += won;
      }
      for (const json& r : list(m, "rounds")) {
        const double seconds = std::max(0.0, number(r, "seconds"));
        // 37.5 s falls in bucket 3, which covers 30 to 40 s. Negative times were raised to 0
        // because the index is unsigned, and the cap of 10000 keeps one absurd value from growing
        // the list without bound.
        const auto bucket = static_cast<std::size_t>(std::min(seconds / kRoundBucketSeconds, 1e4));
        if (roundBuckets.size() <= bucket) roundBuckets.resize(bucket + 1);
        ++roundBuckets[bucket];
        roundSeconds += seconds;
        ++roundsTimed;
      }
      const std::int64_t index = count(m, "match");
      // Only matches with "cash" count here, since MatchTally adds the wallet after the stage is
      // left. The range check keeps a bad match number from writing outside overMatches.
      if (index >= 1 && index <= plan.matches && m.contains("cash")) {
        Point& p = overMatches[static_cast<std::size_t>(index - 1)];
        ++p.careers;
        p.cash += number(m, "cash");
        p.trophies += number(m, "trophies");
      }
    }
  }
  totals["cashEarned"] = earned;
  totals["cashSpent"] = spent;
  totals["upgradesBought"] = upgrades;
  totals["byArena"] = json::array();
  for (const auto& [name, t] : arenas)
    totals["byArena"].push_back(t.toJson("arena", name));
  totals["byPlanned"] = json::array();
  for (const auto& [name, t] : planned)
    totals["byPlanned"].push_back(t.toJson("planned", name));
  // The bucket width is stored beside the counts so a reader can label them. The mean uses the
  // exact seconds, not the buckets.
  totals["roundSeconds"] = {{"bucket", kRoundBucketSeconds},
                            {"counts", roundBuckets},
                            {"mean", roundsTimed ? roundSeconds / roundsTimed : 0.0}};
  totals["overMatches"] = json::array();
  for (std::size_t i = 0; i < overMatches.size(); ++i) {
    const Point& p = overMatches[i];
    // Averages cover only the careers that reached this match: wallets of 100 and 300 give careers
    // 2 and cash 200. A match no career reached is left out, so the list can have gaps.
    if (p.careers == 0) continue;
    totals["overMatches"].push_back({{"match", static_cast<int>(i + 1)},
                                     {"careers", p.careers},
                                     {"cash", p.cash / p.careers},
                                     {"trophies", p.trophies / p.careers}});
  }
  return totals;
}

std::string percent(std::int64_t part, std::int64_t whole) {
  // A dash marks a share of nothing and avoids dividing by zero; 7 of 12 gives "58%".
  if (whole <= 0) return "-";
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.0f%%",
                100.0 * static_cast<double>(part) / static_cast<double>(whole));
  return buffer;
}

}  // namespace

json LabPlan::toJson() const {
  json j = {{"seed", seed}, {"careers", careers}, {"matches", matches}, {"ads", ads}};
  j["skills"] = json::array();
  for (float s : skills)
    j["skills"].push_back(skillValue(s));
  // Left out when empty, which fromJson reads back as empty, so a plan still equals itself after a
  // round trip.
  if (!clock.empty()) j["clock"] = clock;
  return j;
}

// Gives nullopt for a plan it can't accept. Callers rely on the limits: careers and matches fit an
// int, and skillTotals sizes a list by `matches`.
std::optional<LabPlan> LabPlan::fromJson(const json& j) {
  if (!j.is_object()) return std::nullopt;
  auto positive = [&](const char* key) {
    return j.contains(key) && j[key].is_number_integer() && j[key].get<std::int64_t>() >= 1 &&
           j[key].get<std::int64_t>() <= 1'000'000;
  };
  // The seed must be stored as unsigned, as parsed non-negative integers are and as toJson writes
  // it. A JSON value built in code from a signed int would be refused.
  if (!j.contains("seed") || !j["seed"].is_number_unsigned() || !positive("careers") ||
      !positive("matches") || !j.contains("skills") || !j["skills"].is_array() ||
      j["skills"].empty() || j["skills"].size() > 1000 || !j.contains("ads") ||
      !j["ads"].is_string())
    return std::nullopt;
  LabPlan plan;
  plan.seed = j["seed"].get<std::uint64_t>();
  plan.careers = j["careers"].get<int>();
  plan.matches = j["matches"].get<int>();
  plan.ads = j["ads"].get<std::string>();
  // Drops the default skill of 0.5, which would otherwise stay in front of the listed ones.
  plan.skills.clear();
  for (const json& s : j["skills"]) {
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
    if (!s.is_number() || !(s.get<double>() >= 0 && s.get<double>() <= 1)) return std::nullopt;
    plan.skills.push_back(s.get<float>());
  }
  if (j.contains("clock")) {
    if (!j["clock"].is_string()) return std::nullopt;
    plan.clock = j["clock"].get<std::string>();
  }
  return plan;
}

LabUnit labUnit(const LabPlan& plan, int unit) {
  // Units run through all careers of one skill before the next: with 10 careers, unit 23 is skill
  // index 2, career 4. `careers` must not be 0.
  return {unit / plan.careers, unit % plan.careers + 1};
}

std::uint64_t careerSeed(std::uint64_t seed, int career) {
  // splitmix64: neighbouring careers get unrelated seeds.
  std::uint64_t z = seed + 0x9e3779b97f4a7c15ull * static_cast<std::uint64_t>(career);
  // The arithmetic wraps at 64 bits by design. Each step can be undone, so two different careers
  // under one seed never get the same result. Changing a constant or shift changes the draws of
  // every career, so old and new summaries would no longer be comparable.
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

std::string skillText(float skill) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, skill);
  return ec == std::errc() ? std::string(buffer, end) : "0";
}

double skillValue(float skill) {
  const std::string text = skillText(skill);
  double value = 0;
  // Going through the text keeps 0.3 in the JSON; a plain cast to double would store 0.3000000119
  // and break the lookup in skillIndex.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

json labSummary(const LabPlan& plan, std::vector<json> careers) {
  auto key = [&](const json& c) { return std::pair(skillIndex(plan, c), careerNumber(plan, c)); };
  // Sorting makes the result independent of the order the records arrive in, including the
  // floating-point sums, whose last digits depend on the order of adding. Records outside the plan
  // have key -1 or 0 and come first.
  std::stable_sort(careers.begin(), careers.end(),
                   [&](const json& a, const json& b) { return key(a) < key(b); });
  json summary = {{"plan", plan.toJson()}, {"careers", careers}, {"bySkill", json::array()}};
  for (std::size_t s = 0; s < plan.skills.size(); ++s) {
    std::vector<const json*> ofSkill;
    for (const json& c : summary["careers"]) {
      // The pointers lead into the summary's own records, so "careers" must not change while
      // skillTotals uses them. A record with an unknown skill stays in "careers" but joins no
      // group.
      if (skillIndex(plan, c) == static_cast<int>(s)) ofSkill.push_back(&c);
    }
    summary["bySkill"].push_back(skillTotals(plan, plan.skills[s], ofSkill));
  }
  return summary;
}

std::optional<json> mergeLabSummaries(const std::vector<json>& parts,
                                      const std::vector<std::string>& names, std::string& error) {
  std::optional<LabPlan> plan;
  std::vector<json> careers;
  std::map<std::pair<int, int>, std::string> seen;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& name = i < names.size() ? names[i] : "part " + std::to_string(i + 1);
    const json& part = parts[i];
    const auto partPlan =
        part.is_object() && part.contains("plan") ? LabPlan::fromJson(part["plan"]) : std::nullopt;
    if (!partPlan || !part.contains("careers") || !part["careers"].is_array()) {
      error = name + ": not a summary of `gapshot sim --careers` (no plan or careers)";
      return std::nullopt;
    }
    // The first part's plan is the reference. Every field counts, the order of the skills
    // included, because a career's place is its index in that list.
    if (plan && !(*partPlan == *plan)) {
      error = name + ": played another plan than " + names.front() + " (" +
              partPlan->toJson().dump() + " against " + plan->toJson().dump() + ")";
      return std::nullopt;
    }
    plan = partPlan;
    for (const json& career : part["careers"]) {
      const int skill = skillIndex(*plan, career), number = careerNumber(*plan, career);
      if (skill < 0 || number == 0) {
        error = name + ": a career record that is not one of the plan's careers";
        return std::nullopt;
      }
      // emplace keeps the earlier entry when the career is already there, so `where` still names
      // the part that brought it first.
      const auto [where, fresh] = seen.emplace(std::pair(skill, number), name);
      if (!fresh) {
        error = "career " + std::to_string(number) + " at skill " +
                skillText(plan->skills[static_cast<std::size_t>(skill)]) + " is in both " +
                where->second + " and " + name;
        return std::nullopt;
      }
      careers.push_back(career);
    }
  }
  // Reached without a plan only when `parts` is empty, as a part that has none returned above.
  if (!plan) {
    error = "no summaries to merge";
    return std::nullopt;
  }
  return labSummary(*plan, std::move(careers));
}

std::string missingCareers(const json& summary) {
  // The summary must be a JSON object, since value() throws on other types; a missing or unusable
  // plan is reported as everything missing.
  const auto plan = LabPlan::fromJson(summary.value("plan", json()));
  if (!plan) return "all (no plan)";
  std::set<std::pair<int, int>> present;
  for (const json& c : list(summary, "careers"))
    present.emplace(skillIndex(*plan, c), careerNumber(*plan, c));
  std::string missing;
  for (std::size_t s = 0; s < plan->skills.size(); ++s) {
    std::string numbers;
    for (int c = 1; c <= plan->careers; ++c) {
      // Records outside the plan were stored with -1 or 0, which this search never asks for, so
      // they can't hide a gap.
      if (present.count({static_cast<int>(s), c})) continue;
      numbers += (numbers.empty() ? "" : ", ") + std::to_string(c);
    }
    if (numbers.empty()) continue;
    // Skills with gaps are joined by semicolons, as in "skill 0.3 careers 2, 3; skill 0.5 careers
    // 1".
    missing += (missing.empty() ? "" : "; ") + ("skill " + skillText(plan->skills[s])) +
               " careers " + numbers;
  }
  return missing;
}

std::string labSummaryText(const json& summary) {
  std::string out;
  // The values go straight to snprintf, so each must match its format exactly; hence the casts to
  // long long and the c_str() calls.
  auto line = [&out](const char* format, auto... values) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, values...);
    out += buffer;
  };
  const json& plan = summary.value("plan", json::object());
  line("%lld careers for each skill, %lld matches each, seed %llu\n",
       static_cast<long long>(count(plan, "careers")),
       static_cast<long long>(count(plan, "matches")),
       plan.contains("seed") && plan["seed"].is_number_unsigned()
           ? static_cast<unsigned long long>(plan["seed"].get<std::uint64_t>())
           : 0ull);
  for (const json& s : list(summary, "bySkill")) {
    const auto matches = count(s, "matches"), rounds = count(s, "rounds");
    // At least 1, so a skill with no careers yet prints zeros per career instead of dividing by
    // zero.
    const double careers = std::max<double>(1, number(s, "careers"));
    line("skill %s: %lld careers, %lld matches: player %lld (%s), ai %lld\n",
         skillText(static_cast<float>(number(s, "skill"))).c_str(),
         static_cast<long long>(count(s, "careers")), static_cast<long long>(matches),
         static_cast<long long>(count(s, "playerMatchWins")),
         percent(count(s, "playerMatchWins"), matches).c_str(),
         static_cast<long long>(count(s, "aiMatchWins")));
    line("  rounds %lld: player %lld, ai %lld, ended by the timer %lld (%s), mean %.1f s\n",
         static_cast<long long>(rounds), static_cast<long long>(count(s, "playerRoundWins")),
         static_cast<long long>(count(s, "aiRoundWins")),
         static_cast<long long>(count(s, "roundsEndedByTime")),
         percent(count(s, "roundsEndedByTime"), rounds).c_str(),
         number(s.value("roundSeconds", json::object()), "mean"));
    std::string arenas;
    for (const json& a : list(s, "byArena"))
      arenas += "  " + textField(a, "arena") + " " + std::to_string(count(a, "playerWins")) + "/" +
                std::to_string(count(a, "matches"));
    line("  player wins by arena:%s\n", arenas.c_str());
    std::string planned;
    for (const json& p : list(s, "byPlanned"))
      planned += "  " + textField(p, "planned") + " " + std::to_string(count(p, "playerWins")) +
                 "/" + std::to_string(count(p, "matches"));
    line("  player wins by planned outcome:%s\n", planned.c_str());
    line("  shots: player %lld (%lld through the gap), ai %lld (%lld through the gap)\n",
         static_cast<long long>(count(s, "playerShots")),
         static_cast<long long>(count(s, "playerThroughGap")),
         static_cast<long long>(count(s, "aiShots")),
         static_cast<long long>(count(s, "aiThroughGap")));
    // These figures are sums over the skill's careers, so 45 trophies from 3 careers print as
    // 15.0.
    line(
        "  per career: cash earned %.0f, spent %.0f, %.1f trophies, arena %.1f, gifts %.1f, "
        "ads %.1f\n",
        number(s, "cashEarned") / careers, number(s, "cashSpent") / careers,
        number(s, "trophies") / careers, number(s, "arenaReached") / careers,
        number(s, "giftsCollected") / careers, number(s, "adsShown") / careers);
    line("  upgrades bought: %s; score mismatches %lld\n",
         s.value("upgradesBought", json::object()).dump().c_str(),
         static_cast<long long>(count(s, "scoreMismatches")));
  }
  return out;
}
