// The gapshot executable: the game, and its developer tools as subcommands.
#include "app/Commands.h"
#include "app/Lab.h"
#include "app/ReplayPlayer.h"
#include "app/RunSetup.h"
#include "app/ServicesCommand.h"
#include "app/Sim.h"
#include "engine/services/CrashReporter.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SaveGuard.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <tuple>
#include <utility>

namespace {

// Two whole numbers joined by `separator` ("540x960", "2/4"), nothing else.
std::optional<std::pair<int, int>> parsePair(const std::string& text, char separator) {
  // Splits at the first separator; a further one, as in "2/4/6", stays in the second half and
  // fails the test that all of it was read.
  const auto at = text.find(separator);
  if (at == std::string::npos) return std::nullopt;
  int first = 0, second = 0;
  const char* end = text.data() + text.size();
  const auto a = std::from_chars(text.data(), text.data() + at, first);
  const auto b = std::from_chars(text.data() + at + 1, end, second);
  // Both tests are needed. The pointers catch trailing characters, as in "540 x960", while the
  // error codes catch an empty half, where the pointer already stands at its end, and a number too
  // large for int. A minus sign passes, so callers check the range themselves.
  if (a.ptr != text.data() + at || b.ptr != end || a.ec != std::errc() || b.ec != std::errc())
    return std::nullopt;
  return std::pair{first, second};
}

// "WxH" with both between 64 and 8192 points.
std::optional<std::pair<int, int>> parseSize(const std::string& text) {
  // Empty text gives nothing, which main relies on to keep the default size when --size is absent.
  const auto wh = parsePair(text, 'x');
  if (!wh || wh->first < 64 || wh->second < 64 || wh->first > 8192 || wh->second > 8192)
    return std::nullopt;
  return wh;
}

// A finite number from `low` to `high` (the bounds as a reader writes them); NaN and infinity fail.
CLI::Validator finiteBetween(double low, double high, const std::string& bounds) {
  // The bounds are captured by value because the validator is used during parsing, long after this
  // call has returned. An empty result means the text is accepted.
  return CLI::Validator(
      [low, high, bounds](std::string& text) -> std::string {
        double value = 0;
        // NaN has to be refused here: it compares false with both bounds, so the range test below
        // would let it through.
        if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value))
          return "expected a number, got '" + text + "'";
        if (value < low || value > high) return "'" + text + "' is not " + bounds;
        return "";
      },
      bounds);
}

// A whole number from 0 to 2^64-1, written in decimal digits (no sign).
const CLI::Validator kUnsigned64(
    [](std::string& text) -> std::string {
      std::uint64_t value = 0;
      const char* end = text.data() + text.size();
      // Reading into an unsigned type refuses a minus sign, and a value past the top is reported
      // as out of range: 18446744073709551615 passes, 18446744073709551616 does not.
      const auto [ptr, ec] = std::from_chars(text.data(), end, value);
      if (text.empty() || ec != std::errc() || ptr != end)
        return "'" + text + "' is not a whole number from 0 to 2^64-1";
      return "";
    },
    "0 to 2^64-1");

// "I/N" with 1 <= I <= N <= 1000000.
std::optional<std::pair<int, int>> parseShard(const std::string& text) {
  const auto in = parsePair(text, '/');
  // The first two tests together also keep N at 1 or more: "4/4" passes, "0/4" and "5/4" fail.
  if (!in || in->first < 1 || in->second < in->first || in->second > 1'000'000) return std::nullopt;
  return in;
}

// The running executable, which the lab's careers run again.
std::string thisProgram(const char* argv0) {
  std::error_code ec;
  // The link gives the full path even when argv[0] is a bare name found through PATH. With the
  // error code passed in, a failed read does not throw and argv[0] is used instead.
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(argv0) : self.string();
}

// `gapshot sim merge`: the shards' summaries combined into the summary of all their careers.
int runMerge(const std::vector<std::string>& files, bool json, const std::string& report) {
  // Stays in step with `files`: parts[i] was read from files[i], since the first file that fails
  // ends the merge.
  std::vector<nlohmann::json> parts;
  for (const std::string& file : files) {
    std::ifstream in(file);
    if (!in) {
      std::fprintf(stderr, "gapshot sim merge: cannot read %s\n", file.c_str());
      return 1;
    }
    // With exceptions off, malformed text comes back as a discarded value, which the next test
    // looks for.
    parts.push_back(nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false));
    if (parts.back().is_discarded()) {
      std::fprintf(stderr, "gapshot sim merge: %s is not JSON\n", file.c_str());
      return 1;
    }
  }
  std::string error;
  const auto summary = mergeLabSummaries(parts, files, error);
  if (!summary) {
    std::fprintf(stderr, "gapshot sim merge: %s\n", error.c_str());
    return 1;
  }
  // An incomplete set of shards ends with exit code 1 and prints no summary, so partial figures
  // cannot pass for the whole run.
  if (const std::string missing = missingCareers(*summary); !missing.empty()) {
    std::fprintf(stderr, "gapshot sim merge: the shards miss careers: %s\n", missing.c_str());
    return 1;
  }
  return printLabSummary(*summary, json, report);
}

// Options of the whole program, accepted before the subcommand and after it, where the
// subcommand's help lists them.
void addProgramOptions(CLI::App& command, Options& options, std::string& clock,
                       const std::string& dataDirHelp) {
  // Each call binds the same variables, so an option lands in one place whether it stands before
  // or after the subcommand. They are bound by reference and must outlive the parsing.
  command.add_option("--content-dir", options.contentDir, "Folder of scenes, templates and assets")
      ->check(CLI::ExistingDirectory);
  command.add_option("--data-dir", options.dataDir, dataDirHelp);
  command.add_option("--seed", options.seed, "Seed of the random draws")->check(kUnsigned64);
  command
      .add_option("--clock", clock,
                  "Start at this local time, e.g. 2027-01-03T23:59:30 (it then runs on)")
      ->check([](const std::string& s) {
        // The check only accepts or refuses; the text itself is kept and parsed again after the
        // command line is read.
        return parseLocalTime(s) ? "" : "expected a local time like 2027-01-03T23:59:30";
      });
  command.add_option("--ads", options.ads, "The ad network: online (default), offline or flaky")
      ->check(CLI::IsMember({"online", "offline", "flaky"}));
}

}  // namespace

// Declares every option first, bound to locals here, then parses once and hands over to a single
// command, whose return value is the exit code. Combinations that the option declarations do not
// cover are checked after parsing and end with exit code 2.
int main(int argc, char** argv) {
  // The platform log is diagnostics: standard output carries only a command's result.
  spdlog::set_default_logger(spdlog::stderr_color_mt("gapshot"));
  engine::services::CrashReporter::keepLogLines();  // on the logger that stays
  CLI::App app{"Gapshot: sling pucks through the gap before the opponent does."};
  Options options;
  // Set before parsing, so that --content-dir can replace the first; the sounds folder has no
  // option of its own.
  options.contentDir = GAPSHOT_CONTENT_DIR;
  options.soundsDir = GAPSHOT_SOUNDS_DIR;
  const std::string dataDirHelp = "Folder for save files (default: the user's data folder)";
  std::string clock;
  addProgramOptions(app, options, clock, dataDirHelp);

  auto* play = app.add_subcommand("play", "Play the game (the default)");
  addProgramOptions(*play, options, clock, dataDirHelp);
  play->add_option("--seconds", options.seconds,
                   "How long the run lasts (default: until the window closes; 5 s headless)")
      ->check(finiteBetween(0, 1e6, "from 0 to 1e6 seconds"));
  std::string size;
  play->add_option("--size", size, "Window size WxH in screen points (default 540x960)")
      ->check(
          [](const std::string& s) { return parseSize(s) ? "" : "expected WxH, e.g. 540x960"; });
  play->add_option("--screenshot", options.screenshot,
                   "Save the last frame as PNG and exit (after --seconds, default 3)");
  auto* autoplay =
      play->add_flag("--autoplay", options.autoplay, "A scripted player plays the windowed game");
  play->add_option(
      "--screen", options.screen,
      "Open the menu on the named page or popup (upgrades, arenas, profile, rate, ...)");
  play->add_flag("--readouts", options.readouts,
                 "Show the frame-rate and resolution read-outs from the start (F2 toggles)");
  // Given without --autoplay, this is a parse error, not a setting that is silently ignored.
  play->add_option("--skill", options.skill,
                   "The scripted player's skill, 0 to 1 (with --autoplay)")
      ->check(finiteBetween(0, 1, "from 0 to 1"))
      ->needs(autoplay);
  play->add_flag("--tour", options.tour,
                 "Headless: menu, a game, pause, resume, quit to the menu, exit");
  auto* arena = play->add_option("--arena", options.arena,
                                 "The arena (0-3) the tour or every autoplayed match plays (with "
                                 "--tour or --autoplay)")
                    ->check(CLI::Range(0, 3));
  // The tour, the page opener and the arena choice act on the game directly, not through the
  // input a replay keeps.
  play->add_option("--record", options.record, "Record the run to this replay file")
      ->excludes(arena)
      ->excludes("--tour")
      ->excludes("--screen");
  SimSettings sim;
  auto* simulate = app.add_subcommand(
      "sim", "Play full matches headless with the scripted player and print a summary");
  simulate->add_option("--matches", sim.matches, "How many matches")
      ->check(CLI::Range(1, 1'000'000));
  // Binds the same data folder as the other commands, but with its own help text because the
  // default differs here.
  addProgramOptions(*simulate, options, clock,
                    "Folder for save files (default: a fresh folder, removed afterwards)");
  // Kept apart from options.skill because the length decides the kind of run: one skill can be a
  // plain simulation, several make a lab run. The text is split at commas and the range check
  // applies to each part.
  std::vector<float> skills;
  simulate
      ->add_option("--skill", skills,
                   "The scripted player's skill, 0 to 1; a list (0.3,0.5,0.8) sweeps it, each "
                   "skill playing every career")
      ->delimiter(',')
      ->check(finiteBetween(0, 1, "from 0 to 1"));
  simulate->add_flag("--json", sim.json, "Print the summary as one JSON object");
  LabRun lab;
  auto* careers = simulate
                      ->add_option("--careers", lab.plan.careers,
                                   "How many careers, each from a fresh save folder with a seed "
                                   "of its own derived from --seed")
                      ->check(CLI::Range(1, 1'000'000));
  auto* jobs = simulate->add_option("--jobs", lab.jobs, "How many careers play at once")
                   ->check(CLI::Range(1, 1024));
  std::string shard;
  auto* shardOption =
      simulate
          ->add_option("--shard", shard,
                       "Play only the I-th of N slices of the careers (I/N), for `sim merge`")
          ->check([](const std::string& s) {
            return parseShard(s) ? "" : "expected I/N with 1 <= I <= N, e.g. 2/4";
          });
  simulate->add_option("--report", lab.report,
                       "Write an HTML page with charts of the careers");
  // Separate from sim.json and lab.report, so the merge's --json and --report do not mix with
  // those of `sim` itself.
  std::vector<std::string> mergeFiles;
  bool mergeJson = false;
  std::string mergeReport;
  auto* merge = simulate->add_subcommand(
      "merge", "Combine the JSON summaries of --shard runs into the summary of one run");
  merge->add_option("FILE", mergeFiles, "The shards' summaries (sim --shard I/N --json)")
      ->required()
      ->check(CLI::ExistingFile);
  merge->add_flag("--json", mergeJson, "Print the summary as one JSON object");
  merge->add_option("--report", mergeReport, "Write the HTML page of the merged summary");
  simulate->add_option("--record", sim.recordDir,
                       "Record the run as a replay in this folder (sim-SEED.replay)");
  simulate->footer(
      "The same seed gives the same summary (wall time aside) when it starts from the same saves.");
  auto* check =
      app.add_subcommand("check", "Load every scene, template and asset and check every link");
  addProgramOptions(*check, options, clock, dataDirHelp);
  auto* save = app.add_subcommand("save", "Inspect and repair save files");
  addProgramOptions(*save, options, clock, dataDirHelp);
  // Exactly one of dump and pack has to be given, so the dispatch below needs no case for `save`
  // alone.
  save->require_subcommand(1);
  std::string saveFile, saveJson, saveOut;
  auto* dump = save->add_subcommand("dump", "Print a save file's records as JSON");
  // Not checked for existence, because the text may be a name in the data folder and not a path.
  dump->add_option("FILE", saveFile, "A save file: a path, or a name in the data folder")
      ->required();
  auto* pack = save->add_subcommand("pack", "Write JSON from dump back as a save file");
  pack->add_option("JSON", saveJson, "The JSON file")->required()->check(CLI::ExistingFile);
  pack->add_option("OUT", saveOut, "The save file to write")->required();
  std::string since;
  bool servicesJson = false;
  auto* servicesCmd = app.add_subcommand("services", "What the local services recorded");
  servicesCmd->add_option("--since", since,
                          "From this time on: 2026-12-26T01:00:00 (UTC), seconds since 1970, or "
                          "a time ago (90s, 10m, 2h, 1d)");
  servicesCmd->add_flag("--json", servicesJson, "Print one JSON object");
  std::string replayFile;
  bool replayJson = false;
  ReplayRun replayRun;
  auto* replay = app.add_subcommand(
      "replay", "Play a recorded run again headless and print its summary as sim does");
  // Only the content folder is offered again here; the seed, clock, ads and saves belong to the
  // recording.
  replay->add_option("--content-dir", options.contentDir, "Folder of scenes, templates and assets")
      ->check(CLI::ExistingDirectory);
  replay->add_option("FILE", replayFile, "The replay file")->required();
  replay->add_flag("--json", replayJson, "Print the summary as one JSON object");
  replay->add_flag("--window", replayRun.window,
                   "Show it in a window at the recorded pace: Space pauses, Right and Left "
                   "double and halve the speed, Escape stops");
  replay->footer(
      "Exit codes: 0 played as recorded, 1 could not play, 2 not a readable replay, 3 no longer "
      "plays as recorded (the message says where it parted). The seed, clock, ads and saves "
      "come from the replay; its saves are laid out in a fresh folder.");
  // No subcommand at all is allowed and falls through to runPlay at the end.
  app.require_subcommand(0, 1);

  // Returns from main on a parse error and also on --help, so the code below sees only a command
  // line that passed its checks.
  CLI11_PARSE(app, argc, argv);
  // Checked by hand because `needs` would demand both flags, while either one is enough. The test
  // asks whether the option was given, so --arena 0 counts too.
  if (!arena->empty() && !options.tour && !options.autoplay) {
    std::fprintf(stderr, "gapshot: --arena needs --tour or --autoplay\n");
    return 2;
  }
  if (auto wh = parseSize(size)) std::tie(options.width, options.height) = *wh;
  // The text is kept as well, since a lab plan takes the clock as text.
  if (!clock.empty()) options.clock = parseLocalTime(clock);
  // Has to come before any command runs and before the clean-up below, which works on whichever
  // data folder is set by then.
  if (!options.dataDir.empty())
    engine::storage::setDataFolder(engine::storage::DataFolder(options.dataDir));
  // A subcommand converts to true when it was given. These commands return before the clean-up
  // further down, so it does not run for them.
  if (*check) return runCheck(options);
  if (*dump) return runSaveDump(saveFile);
  if (*pack) return runSavePack(saveJson, saveOut);
  if (*replay) {
    replayRun.contentDir = options.contentDir;
    replayRun.soundsDir = options.soundsDir;
    return runReplay(replayFile, replayJson, replayRun);
  }
  // A run that saves starts by clearing what a save killed midway left behind.
  engine::storage::SaveGuard::removeStaleTemporaries(engine::storage::dataFolder().root());
  // Tested before `simulate`: merge is nested in it, so both are true for `sim merge` and the
  // other order would start a simulation.
  if (*merge) return runMerge(mergeFiles, mergeJson, mergeReport);
  if (*simulate) {
    // Asks whether the options were given, not what they hold, so --careers 1 still makes a lab
    // run. --skill 0.5 alone does not, but --skill 0.3,0.5 does.
    const bool isLab = !careers->empty() || !jobs->empty() || !shardOption->empty() ||
                       !lab.report.empty() || skills.size() > 1;
    if (!isLab) {
      // The list has at most one entry here, so the front is all of it.
      if (!skills.empty()) options.skill = skills.front();
      return runSim(options, sim);
    }
    // Applies to lab runs alone; a plain simulation has returned above and may use --data-dir.
    if (!options.dataDir.empty()) {
      std::fprintf(stderr,
                   "gapshot sim: each career plays in a fresh save folder: --data-dir does not go "
                   "with --careers, --jobs, --shard, --report or a list of skills\n");
      return 2;
    }
    for (std::size_t i = 0; i < skills.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        // Compares the parsed numbers, not their text, so "0.5,0.50" is a repeat. In 0.3,0.5,0.3
        // the third entry meets the first at i = 2, j = 0.
        if (skills[i] != skills[j]) continue;
        std::fprintf(stderr, "gapshot sim: --skill lists %s twice\n", skillText(skills[i]).c_str());
        return 2;
      }
    }
    // Without --skill the plan keeps its own list, which is why the count below uses the plan's
    // skills and not this one.
    if (!skills.empty()) lab.plan.skills = skills;
    // Each factor can pass its own check and the product still be too large: 400,000 careers with
    // 3 skills make 1,200,000 and are refused. The product is taken in 64 bits.
    if (static_cast<std::int64_t>(lab.plan.careers) * std::ssize(lab.plan.skills) > 1'000'000) {
      std::fprintf(stderr,
                   "gapshot sim: more than 1000000 careers in all (--careers times the "
                   "skills listed)\n");
      return 2;
    }
    // The shared options are bound outside the plan, so they are copied in once parsing is done;
    // careers was bound to the plan directly.
    lab.plan.seed = options.seed;
    lab.plan.matches = sim.matches;
    lab.plan.ads = options.ads;
    lab.plan.clock = clock;
    // "2/4" gives index 2 and count 4, so the index counts from 1. Without --shard the text is
    // empty, nothing is parsed and the lab's own defaults stay.
    if (auto s = parseShard(shard)) std::tie(lab.shardIndex, lab.shardCount) = *s;
    lab.program = thisProgram(argv[0]);
    lab.json = sim.json;
    return runLab(options, lab);
  }
  if (*servicesCmd) return runServices(since, servicesJson);

  // Reached by `play` and by a command line with no subcommand, which is what makes playing the
  // default.
  return runPlay(options);
}
