// The balance lab's summary: many careers of the scripted player, grouped by skill. One career's
// record is what `simulate` returns for it; the summary adds up the careers' records, so any
// split of the careers into parts merges back into the summary of one run of them all.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// What a lab run plays: `careers` careers of `matches` matches for every skill.
struct LabPlan {
  std::uint64_t seed = 1;
  int careers = 1;
  int matches = 1;
  std::vector<float> skills{0.5f};
  std::string ads = "online";
  std::string clock;  // the start time given, empty when each career starts at the system's

  int units() const { return careers * static_cast<int>(skills.size()); }
  nlohmann::json toJson() const;
  static std::optional<LabPlan> fromJson(const nlohmann::json& j);
  bool operator==(const LabPlan&) const = default;
};

// One career to play: skill `skills[skillIndex]`, career `career` (1-based) of that skill.
struct LabUnit {
  int skillIndex = 0;
  int career = 1;
};
LabUnit labUnit(const LabPlan& plan, int unit);  // unit from 0 to plan.units() - 1
// The career's seed: the same career number plays the same draws whatever the skill, so a sweep
// compares skills on equal luck.
std::uint64_t careerSeed(std::uint64_t seed, int career);
// "0.3" for 0.3f: the shortest text that reads back as the same float.
std::string skillText(float skill);
// The skill as summaries hold it: 0.3 for 0.3f, the double that text reads as.
double skillValue(float skill);

// The summary holding these careers' records (each `simulate`'s summary with "career" and
// "skill" set); the records are ordered by skill, then career.
nlohmann::json labSummary(const LabPlan& plan, std::vector<nlohmann::json> careers);

// Combines summaries of parts of one plan into the summary of them all. A part of another plan,
// or a career found in two parts, fails with a message naming the file (`names`, in order).
std::optional<nlohmann::json> mergeLabSummaries(const std::vector<nlohmann::json>& parts,
                                                const std::vector<std::string>& names,
                                                std::string& error);

// The careers of the plan the summary does not hold, as "skill 0.5 careers 3, 7"; empty when
// it holds them all.
std::string missingCareers(const nlohmann::json& summary);

// The summary as a designer reads it, one line per figure.
std::string labSummaryText(const nlohmann::json& summary);
