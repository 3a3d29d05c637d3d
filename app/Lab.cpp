/*
 * Plays the careers of a plan and turns them into one summary. runLab() picks the units of its
 * shard, a unit being one career at one skill. A single unit is simulated in this process; several
 * go to child processes, each running the same command for a shard of one unit. The children print
 * JSON into a temporary folder, playInChildren() merges it, and printLabSummary() prints the
 * result and sets the exit code.
 */
#include "app/Lab.h"

#include "app/ChildProcess.h"
#include "app/Report.h"
#include "app/Sim.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The last lines of a child's diagnostics, to say why it failed.
std::string tail(const fs::path& file, std::size_t lines) {
  std::ifstream in(file);
  std::deque<std::string> last;
  for (std::string l; std::getline(in, l);) {
    last.push_back(l);
    if (last.size() > lines) last.pop_front();
  }
  std::string out;
  for (const std::string& l : last)
    out += "    " + l + "\n";
  return out;
}

// Plays one career in this process. What the services hear stays in the career's own folder,
// removed with it: many careers at once would crowd the player's store.
json playCareer(Options options, const LabPlan& plan, int unit) {
  const LabUnit u = labUnit(plan, unit);
  // The seed comes from the plan's seed and the career, not from the skill, so the same career is
  // played with the same seed at each skill.
  options.seed = careerSeed(plan.seed, u.career);
  options.skill = plan.skills[static_cast<std::size_t>(u.skillIndex)];
  SimSettings sim;
  sim.matches = plan.matches;
  std::string error;
  json career = simulate(options, sim, error);
  // Time taken differs from run to run and would make otherwise equal summaries differ.
  career.erase("wallSeconds");
  career["career"] = u.career;
  career["skill"] = skillValue(options.skill);
  // A failure is kept inside the record, so the matches played before it still reach the summary.
  if (!error.empty()) career["error"] = error;
  return career;
}

// The arguments that make a child play only `unit`, as a shard of one career.
std::vector<std::string> careerArguments(const Options& options, const LabPlan& plan, int unit) {
  std::string skills;
  for (float s : plan.skills)
    skills += (skills.empty() ? "" : ",") + skillText(s);
  // The child gets the whole plan and not just its own skill, because a unit number has meaning
  // only within the full plan. Shards count from 1 and units from 0: unit 4 of 12 is sent as
  // "5/12", from which the child's runLab() picks unit 4 alone.
  std::vector<std::string> args = {"sim",
                                   "--content-dir",
                                   options.contentDir,
                                   "--seed",
                                   std::to_string(plan.seed),
                                   "--ads",
                                   plan.ads,
                                   "--careers",
                                   std::to_string(plan.careers),
                                   "--matches",
                                   std::to_string(plan.matches),
                                   "--skill",
                                   skills,
                                   "--shard",
                                   std::to_string(unit + 1) + "/" + std::to_string(plan.units()),
                                   "--json"};
  if (!plan.clock.empty()) args.insert(args.end(), {"--clock", plan.clock});
  return args;
}

// Plays the careers in child processes, `jobs` at a time, and merges what they print.
std::optional<json> playInChildren(const Options& options, const LabRun& run,
                                   const std::vector<int>& units, std::string& error) {
  std::error_code ec;
  fs::path folder = fs::temp_directory_path(ec);
  if (ec) folder = ".";
  // The process number keeps two runs at the same time out of each other's folder.
  folder /= "gapshot-lab-" + std::to_string(::getpid());
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot make " + folder.string() + ": " + ec.message();
    return std::nullopt;
  }
  // The process is held by pointer because a ChildProcess can be neither copied nor moved, while
  // the entries of the vector are.
  struct Running {
    int unit;
    std::unique_ptr<ChildProcess> process;
  };
  auto output = [&](int unit) { return folder / ("career-" + std::to_string(unit) + ".json"); };
  auto log = [&](int unit) { return folder / ("career-" + std::to_string(unit) + ".log"); };
  std::vector<Running> running;
  std::vector<json> parts;
  std::vector<std::string> names;
  std::size_t next = 0;
  // Each round fills the free places, then collects the children that have ended. The first error
  // ends the loop and with it the whole run.
  while (error.empty() && (next < units.size() || !running.empty())) {
    // `jobs` must be at least 1: with 0 no child would start and the outer loop would not end.
    while (next < units.size() && static_cast<int>(running.size()) < run.jobs) {
      const int unit = units[next++];
      auto child = std::make_unique<ChildProcess>(
          run.program, careerArguments(options, run.plan, unit), output(unit), log(unit));
      if (!child->running()) {
        error = child->error();
        break;
      }
      running.push_back({unit, std::move(child)});
    }
    bool ended = false;
    for (auto it = running.begin(); it != running.end() && error.empty();) {
      if (!it->process->poll()) {
        ++it;
        continue;
      }
      ended = true;
      const LabUnit u = labUnit(run.plan, it->unit);
      const std::string name = "career " + std::to_string(u.career) + " at skill " +
                               skillText(run.plan.skills[static_cast<std::size_t>(u.skillIndex)]);
      std::ifstream in(output(it->unit));
      // Empty or broken output gives a discarded value in place of an exception, and is then
      // reported as a failure with the end of the child's log.
      json part = json::parse(in, nullptr, /*allow_exceptions=*/false);
      // A career that failed in its match still prints what it played; one that printed no
      // summary failed outright.
      if (part.is_discarded() || !part.contains("careers")) {
        error = name + " failed (exit code " + std::to_string(it->process->exitCode()) + ")" +
                (it->process->error().empty() ? "" : ": " + it->process->error()) + "\n" +
                tail(log(it->unit), 12);
        break;
      }
      // A child plays one unit, so its first record is the only one. With no record the empty
      // object makes the line below fall back to 0 wins.
      const json& record = part["careers"].empty() ? json::object() : part["careers"][0];
      std::fprintf(stderr, "%s: player %s, ai %s of %d matches%s\n", name.c_str(),
                   record.value("playerMatchWins", json(0)).dump().c_str(),
                   record.value("aiMatchWins", json(0)).dump().c_str(), run.plan.matches,
                   record.contains("error") ? " (failed)" : "");
      // Parts arrive in the order the children finish, which can change between runs. The names
      // are added in step, so the same index means the same career in both.
      parts.push_back(std::move(part));
      names.push_back(name);
      it = running.erase(it);
    }
    // Sleeps only when no child has ended; otherwise the free place is filled at once.
    if (!ended && error.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  running.clear();  // stops what still runs after a failure
  // The children's destructors have waited for them, so none still writes into the folder as it is
  // removed.
  fs::remove_all(folder, ec);
  if (!error.empty()) return std::nullopt;
  // A shard can be empty: with 2 units, shard 3 of 4 starts at unit 2 and plays nothing.
  if (parts.empty()) return labSummary(run.plan, {});
  return mergeLabSummaries(parts, names, error);
}

}  // namespace

int runLab(const Options& options, const LabRun& run) {
  std::vector<int> units;
  // Takes every shardCount-th unit: shard 2 of 3 over 8 units plays 1, 4 and 7.
  for (int u = run.shardIndex - 1; u < run.plan.units(); u += run.shardCount)
    units.push_back(u);
  const auto wallStart = std::chrono::steady_clock::now();
  std::optional<json> summary;
  std::string error;
  // This also ends the chain of processes: a child has one unit, so it plays it here and starts no
  // child of its own.
  if (units.size() == 1) {
    summary = labSummary(run.plan, {playCareer(options, run.plan, units.front())});
  } else {
    summary = playInChildren(options, run, units, error);
  }
  if (!summary) {
    std::fprintf(stderr, "gapshot sim: %s\n", error.c_str());
    return 1;
  }
  // Goes to standard error, since with JSON output a parent process parses all of standard output.
  std::fprintf(stderr, "wall time %.1f s for %zu careers, %d at a time\n",
               std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count(),
               units.size(), units.size() == 1 ? 1 : run.jobs);
  return printLabSummary(*summary, run.json, run.report);
}

int printLabSummary(const json& summary, bool asJson, const std::string& report) {
  if (asJson) {
    std::printf("%s\n", summary.dump().c_str());
  } else {
    std::fputs(labSummaryText(summary).c_str(), stdout);
  }
  // Puts the summary out before the messages below, which go to the other stream.
  std::fflush(stdout);
  int code = 0;
  if (!report.empty()) {
    std::string error;
    if (!writeReport(summary, report, error)) {
      std::fprintf(stderr, "gapshot sim: %s\n", error.c_str());
      code = 1;
    }
  }
  // The summary is printed even when a career failed; the exit code alone turns to 1. A parent
  // therefore judges a child by its output, not by its code.
  for (const json& c : summary["careers"]) {
    if (c.contains("error")) {
      std::fprintf(stderr, "gapshot sim: career %s at skill %s failed: %s\n",
                   c["career"].dump().c_str(), c["skill"].dump().c_str(),
                   c["error"].dump().c_str());
      code = 1;
    }
  }
  return code;
}
