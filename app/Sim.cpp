#include "app/Sim.h"

#include "app/Autopilot.h"
#include "app/RunSetup.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScopedBinding.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/components/Rigidbody.h"
#include "engine/routing/PointerRouter.h"
#include "engine/services/ServiceStore.h"
#include "engine/storage/DataFolder.h"
#include "game/GameTypes.h"
#include "game/ai/AiDifficultyModifier.h"
#include "game/core/EventObject.h"
#include "game/core/ValueObjects.h"
#include "game/economy/LevelBuffPurchaser.h"
#include "game/match/PuckZoneManager.h"
#include "game/match/SOR_GameScore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr float kFrame = 1.f / 60.f;
// A match the players cannot finish in this much game time is given up as stuck.
constexpr float kMatchLimitSeconds = 30 * 60;
// Half-width of the band around the middle line where a puck touches both halves: the gap
// between the zones' volumes plus a puck's radius, and the step a fast puck makes before its
// trigger notice.
constexpr float kMiddleBand = 0.35f;

// Counts what the match announces: shots of both sides, rounds with their final scores, and the
// match's end; over the whole run, the cash paid and spent and the upgrades bought. Listens for
// as long as it lives.
class MatchLog {
 public:
  explicit MatchLog(engine::Runtime& rt) : rt_(rt) {
    engine::AssetDatabase& assets = rt.assets();
    score_ = assets.get<SOR_GameScore>("match/GameScore");
    listen(assets, "events/OnRoundStart", [](MatchLog& m, const Objs&) { m.checkScore(); });
    listen(assets, "match/OnPlayerSlingReleased",
           [](MatchLog& m, const Objs&) { ++m.playerShots; });
    listen(assets, "ai/OnAiSlingRelease", [](MatchLog& m, const Objs&) { ++m.aiShots; });
    listen(assets, "events/OnRoundComplete", [](MatchLog& m, const Objs& objs) {
      const auto player = objs.get<std::int32_t>(1);
      const auto ai = objs.get<std::int32_t>(2);
      if (player && ai) m.rounds.push_back({*player, *ai});
      m.checkScore();
    });
    for (const char* reward : {"economy/OnWinCash", "economy/OnLossCash"}) {
      listen(assets, reward,
             [](MatchLog& m, const Objs& objs) { m.cashEarned += objs.get<float>(1).value_or(0); });
    }
    listen(assets, "economy/OnCashSpent", [](MatchLog& m, const Objs& objs) {
      m.cashSpent += objs.get<float>(1).value_or(0);
      if (auto* buyer = objs.object<LevelBuffPurchaser>(2)) {
        // The buy buttons are named after their buff: "SlingForceBuy".
        std::string buff = buyer->sceneObject().name();
        if (buff.ends_with("Buy")) buff.resize(buff.size() - 3);
        ++m.upgradesBought[buff];
      }
    });
    listen(assets, "gifts/OnCashGiftCollected", [](MatchLog& m, const Objs&) { ++m.gifts; });
    listen(assets, "gifts/OnGemsGiftCollected", [](MatchLog& m, const Objs&) { ++m.gifts; });
    // The interstitial hears the start of every ad, whatever its placement.
    listen(assets, "ads/OnInterstitialShow", [](MatchLog& m, const Objs&) { ++m.ads; });
  }
  MatchLog(const MatchLog&) = delete;
  MatchLog& operator=(const MatchLog&) = delete;

  // Starts a match's counts; gifts and ads count for the whole run.
  void reset() {
    playerShots = aiShots = scoreMismatches = 0;
    rounds.clear();
  }

  // Compares the score asset with the pucks counted by where they lie (the player's half at
  // negative z). A puck near the middle line touches both halves' volumes (it is wider than the
  // gap between them) and may count for either side.
  void checkScore() {
    if (!score_) return;
    std::int32_t inPlayerHalf = 0, inAiHalf = 0, onTheLine = 0;
    for (engine::Rigidbody* body : rt_.findAll<engine::Rigidbody>()) {
      // The board's pucks, not a preview's copy of one in its own world.
      const engine::SceneObject& o = body->sceneObject();
      if (!body->isActiveAndEnabled() || o.layer() != PuckZoneManager::kPuckLayer ||
          o.tag() != "Puck")
        continue;
      const float z = body->transform().position().z;
      (z < -kMiddleBand ? inPlayerHalf : z > kMiddleBand ? inAiHalf : onTheLine) += 1;
    }
    const bool agrees =
        score_->playerScore >= inPlayerHalf && score_->aiScore >= inAiHalf &&
        score_->playerScore + score_->aiScore == inPlayerHalf + inAiHalf + onTheLine;
    if (!agrees) ++scoreMismatches;
  }

  struct Round {
    std::int32_t playerScore, aiScore;
    bool playerWon() const { return playerScore <= aiScore; }  // fewer pucks left wins; a tie too
    bool byTime() const { return playerScore != 0 && aiScore != 0; }
  };
  int playerShots = 0;
  int aiShots = 0;
  int scoreMismatches = 0;  // round starts and ends where the score disagreed with the board
  std::vector<Round> rounds;
  int gifts = 0;
  int ads = 0;
  double cashEarned = 0, cashSpent = 0;
  std::map<std::string, int> upgradesBought;

 private:
  engine::Runtime& rt_;
  SOR_GameScore* score_ = nullptr;
  using Hear = void (*)(MatchLog&, const Objs&);
  void listen(engine::AssetDatabase& assets, const std::string& name, Hear hear) {
    auto* event = assets.get<Tamsel::Events::EventObject>(name);
    if (!event) return;
    joined_.emplace_back(*event, event->OnResponse,
                         [this, hear](const Objs& objs) { hear(*this, objs); });
  }
  std::vector<engine::ScopedBinding> joined_;
};

// 1 for "Game/Versus/Arena1"; 0 for a stage without a number.
int arenaNumber(const std::string& stage) {
  const auto digits = stage.find_last_not_of("0123456789");
  const std::string number = digits == std::string::npos ? stage : stage.substr(digits + 1);
  return number.empty() ? 0 : std::stoi(number);
}

// The outcome the difficulty planned for this match: a scripted difficulty says who is meant to
// win; the simple one plans nothing.
std::string plannedOutcome(engine::Runtime& rt) {
  for (AiDifficultyModifier* d : rt.findAll<AiDifficultyModifier>()) {
    if (d->isActiveAndEnabled()) return d->currentGameOutcome == 1 ? "player" : "ai";
  }
  return "none";
}

// Adds one match's result to the summary.
void record(json& summary, int match, const std::string& arena, const std::string& planned,
            double seconds, const MatchLog& log) {
  int playerRounds = 0, aiRounds = 0, byTime = 0;
  json rounds = json::array();
  for (const auto& r : log.rounds) {
    (r.playerWon() ? playerRounds : aiRounds) += 1;
    byTime += r.byTime();
    rounds.push_back({{"winner", r.playerWon() ? "player" : "ai"},
                      {"playerScore", r.playerScore},
                      {"aiScore", r.aiScore},
                      {"byTime", r.byTime()}});
  }
  const std::string played = playerRounds > aiRounds ? "player" : "ai";
  auto add = [&](const char* key, int n) { summary[key] = summary[key].get<int>() + n; };
  summary["matches"] = match;
  add(played == "player" ? "playerMatchWins" : "aiMatchWins", 1);
  add("rounds", static_cast<int>(log.rounds.size()));
  add("playerRoundWins", playerRounds);
  add("aiRoundWins", aiRounds);
  add("roundsEndedByTime", byTime);
  add("playerShots", log.playerShots);
  add("aiShots", log.aiShots);
  add("scoreMismatches", log.scoreMismatches);
  summary["perMatch"].push_back({{"match", match},
                                 {"arena", arena},
                                 {"planned", planned},
                                 {"played", played},
                                 {"playerRounds", playerRounds},
                                 {"aiRounds", aiRounds},
                                 {"playerShots", log.playerShots},
                                 {"aiShots", log.aiShots},
                                 {"scoreMismatches", log.scoreMismatches},
                                 {"seconds", seconds},
                                 {"rounds", rounds}});
}

void printProgress(const json& m, int matches) {
  std::fprintf(stderr, "match %d/%d  %-18s  %s wins %d-%d  (planned: %s)  %zu rounds  %.0f s\n",
               m["match"].get<int>(), matches, m["arena"].get<std::string>().c_str(),
               m["played"].get<std::string>().c_str(), m["playerRounds"].get<int>(),
               m["aiRounds"].get<int>(), m["planned"].get<std::string>().c_str(),
               m["rounds"].size(), m["seconds"].get<double>());
}

// A fresh data folder for the run unless one was given: the same seed then plays the same
// matches, whatever earlier runs saved.
class RunFolder {
 public:
  explicit RunFolder(const std::string& given) {
    if (!given.empty()) return;
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return;
    // A name never used before in this process: what is cached per folder (the preference
    // store) must not outlive the folder's removal.
    static int runs = 0;
    for (int tries = 0; tries < 1000 && temporary_.empty(); ++tries) {
      fs::path candidate =
          base / ("gapshot-sim-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
      if (fs::create_directory(candidate, ec)) temporary_ = candidate;
    }
    if (!temporary_.empty())
      engine::storage::setDataFolder(engine::storage::DataFolder(temporary_));
  }
  ~RunFolder() {
    if (temporary_.empty()) return;
    std::error_code ec;
    fs::remove_all(temporary_, ec);
    engine::storage::resetDataFolder();
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

 private:
  fs::path temporary_;
};

}  // namespace

json simulate(const Options& options, const SimSettings& sim, std::string& error) {
  const auto wallStart = std::chrono::steady_clock::now();
  RunFolder folder(options.dataDir);
  registerGameTypes(engine::registry());
  engine::RuntimeSettings settings;
  settings.contentDir = options.contentDir;
  settings.seed = options.seed;
  settings.crashReporting = sim.crashReporting;
  engine::Runtime rt(settings);
  engine::installSubsystems(rt);
  engine::installAudio(rt, {.silent = true}, options.soundsDir);
  setUpRun(rt, options, false);
  auto& pointer = rt.addSubsystem(std::make_unique<engine::ScriptedPointer>());
  Autopilot pilot(rt, pointer, options.skill, options.seed ^ 0x9e3779b97f4a7c15ull);

  json summary = {{"matches", 0},
                  {"playerMatchWins", 0},
                  {"aiMatchWins", 0},
                  {"rounds", 0},
                  {"playerRoundWins", 0},
                  {"aiRoundWins", 0},
                  {"roundsEndedByTime", 0},
                  {"playerShots", 0},
                  {"aiShots", 0},
                  {"giftsCollected", 0},
                  {"adsShown", 0},
                  {"scoreMismatches", 0},
                  {"simulatedSeconds", 0.0},
                  {"wallSeconds", 0.0},
                  {"seed", options.seed},
                  {"skill", pilot.player().skill()},
                  {"perMatch", json::array()}};
  std::unique_ptr<MatchLog> log;
  int arenaReached = 0;
  auto finish = [&] {
    if (log) {
      summary["cashEarned"] = log->cashEarned;
      summary["cashSpent"] = log->cashSpent;
      summary["upgradesBought"] = log->upgradesBought;
      summary["giftsCollected"] = log->gifts;
      summary["adsShown"] = log->ads;
    }
    const auto* trophies = rt.assets().get<Tamsel::IntObject>("match/TrophyCount");
    summary["trophies"] = trophies ? trophies->value : 0;
    summary["arenaReached"] = arenaReached;
    summary["simulatedSeconds"] = rt.time().unscaledTime;
    summary["gameSeconds"] = rt.time().time;  // scaled: less than simulated while in slow motion
    summary["wallSeconds"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return summary;
  };

  auto start = rt.scenes().load("App");
  if (!start) {
    error = start.error();
    return finish();
  }
  log = std::make_unique<MatchLog>(rt);
  std::string arena, planned;
  double phaseStart = 0, matchStart = 0;
  Autopilot::Phase phase = pilot.phase();
  int played = 0;
  // Plays until the last match's result has been continued and the menu is back.
  while (played < sim.matches || pilot.phase() != Autopilot::Phase::AtMenu || !pilot.atMenu()) {
    pilot.update();
    rt.frame(kFrame);
    const double now = rt.time().unscaledTime;
    if (pilot.phase() != phase) {
      const Autopilot::Phase was = phase;
      phase = pilot.phase();
      phaseStart = now;
      if (phase == Autopilot::Phase::Playing) {
        matchStart = now;
        arena = pilot.stage();
        planned = plannedOutcome(rt);
        log->reset();
        arenaReached = std::max(arenaReached, arenaNumber(arena));
      } else if (was == Autopilot::Phase::Playing) {
        ++played;
        record(summary, played, arena, planned, now - matchStart, *log);
        if (sim.progress) printProgress(summary["perMatch"].back(), sim.matches);
      }
    }
    const double limit = phase == Autopilot::Phase::Playing ? kMatchLimitSeconds : 30;
    if (now - phaseStart > limit) {
      error = phase == Autopilot::Phase::Playing ? "a match did not end"
                                                 : "the game did not reach the next step";
      break;
    }
  }
  rt.notifyQuit();
  return finish();
}

int runSim(const Options& options, const SimSettings& sim) {
  // The matches play in a fresh data folder; what the services heard goes to the player's store.
  engine::services::keepStoreIn(engine::storage::dataFolder().root());
  std::string error;
  SimSettings run = sim;
  run.crashReporting = true;
  const json summary = simulate(options, run, error);
  if (sim.json) {
    std::printf("%s\n", summary.dump().c_str());
  } else {
    std::printf("matches %d: player %d, ai %d\n", summary["matches"].get<int>(),
                summary["playerMatchWins"].get<int>(), summary["aiMatchWins"].get<int>());
    std::printf("rounds %d: player %d, ai %d, ended by the timer %d\n",
                summary["rounds"].get<int>(), summary["playerRoundWins"].get<int>(),
                summary["aiRoundWins"].get<int>(), summary["roundsEndedByTime"].get<int>());
    std::printf("shots: player %d, ai %d\n", summary["playerShots"].get<int>(),
                summary["aiShots"].get<int>());
    std::printf("gifts collected %d, ads shown %d\n", summary["giftsCollected"].get<int>(),
                summary["adsShown"].get<int>());
    std::printf("score mismatches: %d\n", summary["scoreMismatches"].get<int>());
    std::printf("economy: cash earned %.0f, spent %.0f, upgrades %s; %d trophies, arena %d\n",
                summary["cashEarned"].get<double>(), summary["cashSpent"].get<double>(),
                summary["upgradesBought"].dump().c_str(), summary["trophies"].get<int>(),
                summary["arenaReached"].get<int>());
    std::printf("time: %.0f s simulated in %.1f s (%.0fx real time)\n",
                summary["simulatedSeconds"].get<double>(), summary["wallSeconds"].get<double>(),
                summary["simulatedSeconds"].get<double>() /
                    std::max(summary["wallSeconds"].get<double>(), 1e-9));
    for (const json& m : summary["perMatch"]) {
      std::printf("  match %d  %-18s planned %-6s played %-6s %d-%d\n", m["match"].get<int>(),
                  m["arena"].get<std::string>().c_str(), m["planned"].get<std::string>().c_str(),
                  m["played"].get<std::string>().c_str(), m["playerRounds"].get<int>(),
                  m["aiRounds"].get<int>());
    }
  }
  if (!error.empty()) {
    std::fprintf(stderr, "gapshot sim: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
