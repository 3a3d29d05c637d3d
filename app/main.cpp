// The gapshot executable: the game, and its developer tools as subcommands.
#include "app/Commands.h"
#include "app/Sim.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SaveGuard.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <optional>
#include <tuple>
#include <utility>

namespace {

// "WxH" with both between 64 and 8192 points.
std::optional<std::pair<int, int>> parseSize(const std::string& text) {
  const auto x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  int w = 0, h = 0;
  const char* end = text.data() + text.size();
  const auto a = std::from_chars(text.data(), text.data() + x, w);
  const auto b = std::from_chars(text.data() + x + 1, end, h);
  if (a.ptr != text.data() + x || b.ptr != end || a.ec != std::errc() || b.ec != std::errc())
    return std::nullopt;
  if (w < 64 || h < 64 || w > 8192 || h > 8192) return std::nullopt;
  return std::pair{w, h};
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Gapshot: sling pucks through the gap before the opponent does."};
  Options options;
  options.contentDir = GAPSHOT_CONTENT_DIR;
  options.soundsDir = GAPSHOT_SOUNDS_DIR;
  app.add_option("--content-dir", options.contentDir, "Folder of scenes, templates and assets")
      ->check(CLI::ExistingDirectory);
  app.add_option("--data-dir", options.dataDir,
                 "Folder for save files (default: the user's data folder)");
  app.add_option("--seed", options.seed, "Seed of the random source");

  auto* play = app.add_subcommand("play", "Play the game (the default)");
  play->add_option("--seconds", options.seconds,
                   "How long the run lasts (default: until the window closes; 5 s headless)")
      ->check(CLI::NonNegativeNumber);
  std::string size;
  play->add_option("--size", size, "Window size WxH in screen points (default 540x960)")
      ->check(
          [](const std::string& s) { return parseSize(s) ? "" : "expected WxH, e.g. 540x960"; });
  play->add_option("--screenshot", options.screenshot,
                   "Save the last frame as PNG and exit (after --seconds, default 3)");
  play->add_flag("--autoplay", options.autoplay, "A scripted player plays the windowed game");
  play->add_option("--screen", options.screen,
                   "Open the menu on the named page or popup (upgrades, arenas, ...)");
  play->add_option("--skill", options.skill, "The scripted player's skill, 0 to 1")
      ->check(CLI::Range(0.f, 1.f));
  play->add_flag("--tour", options.tour,
                 "Headless: menu, a game, pause, resume, quit to the menu, exit");
  play->add_option("--arena", options.arena, "The arena (0-3) the tour plays")
      ->check(CLI::Range(0, 3));
  SimSettings sim;
  auto* simulate = app.add_subcommand(
      "sim", "Play full matches headless with the scripted player and print a summary");
  simulate->add_option("--matches", sim.matches, "How many matches")->check(CLI::PositiveNumber);
  simulate->add_option("--seed", options.seed, "Seed of the game's and the player's random draws");
  simulate->add_option("--skill", options.skill, "The scripted player's skill, 0 to 1")
      ->check(CLI::Range(0.f, 1.f));
  simulate->add_flag("--json", sim.json, "Print the summary as one JSON object");
  simulate->add_option("--data-dir", options.dataDir,
                       "Folder for save files (default: a fresh folder, removed afterwards)");
  simulate->footer(
      "The same seed gives the same summary (wall time aside) when it starts from the same saves.");
  auto* check =
      app.add_subcommand("check", "Load every scene, template and asset and check every link");
  auto* save = app.add_subcommand("save", "Inspect and repair save files");
  save->require_subcommand(1);
  std::string saveFile, saveJson, saveOut;
  auto* dump = save->add_subcommand("dump", "Print a save file's records as JSON");
  dump->add_option("FILE", saveFile, "A save file: a path, or a name in the data folder")
      ->required();
  auto* pack = save->add_subcommand("pack", "Write JSON from dump back as a save file");
  pack->add_option("JSON", saveJson, "The JSON file")->required()->check(CLI::ExistingFile);
  pack->add_option("OUT", saveOut, "The save file to write")->required();
  app.require_subcommand(0, 1);

  CLI11_PARSE(app, argc, argv);
  if (auto wh = parseSize(size)) std::tie(options.width, options.height) = *wh;
  if (!options.dataDir.empty())
    engine::storage::setDataFolder(engine::storage::DataFolder(options.dataDir));
  if (*check) return runCheck(options);
  if (*dump) return runSaveDump(saveFile);
  if (*pack) return runSavePack(saveJson, saveOut);
  // A run that saves starts by clearing what a save killed midway left behind.
  engine::storage::SaveGuard::removeStaleTemporaries(engine::storage::dataFolder().root());
  if (*simulate) return runSim(options, sim);
  return runPlay(options);
}
