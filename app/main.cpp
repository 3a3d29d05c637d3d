// The gapshot executable: the game, and its developer tools as subcommands.
#include <CLI/CLI.hpp>

#include "app/Commands.h"

int main(int argc, char** argv) {
  CLI::App app{"Gapshot: sling pucks through the gap before the opponent does."};
  Options options;
  options.contentDir = GAPSHOT_CONTENT_DIR;
  app.add_option("--content-dir", options.contentDir, "Folder of scenes, templates and assets")
      ->check(CLI::ExistingDirectory);
  app.add_option("--data-dir", options.dataDir, "Folder for save files (default: the user's data folder)");
  app.add_option("--seed", options.seed, "Seed of the random source");

  auto* play = app.add_subcommand("play", "Play the game (the default)");
  play->add_option("--seconds", options.seconds, "How long a headless run lasts")->check(CLI::NonNegativeNumber);
  auto* check = app.add_subcommand("check", "Load every scene, template and asset and check every link");
  app.require_subcommand(0, 1);

  CLI11_PARSE(app, argc, argv);
  if (*check) return runCheck(options);
  return runPlay(options);
}
