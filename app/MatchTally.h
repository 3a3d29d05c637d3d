// Follows the matches of a run, whoever plays them (the scripted player, a person, a replay):
// shots of both sides, rounds with their final scores, each match's arena and planned outcome;
// over the whole run the cash paid and spent, upgrades and items bought, gifts collected and ads
// shown.
// Makes the summary `gapshot sim` prints.
#pragma once

#include "engine/core/ScopedBinding.h"
#include "game/core/EventAction.h"

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}
class SOR_GameScore;

// The loaded stage scene ("Game/Versus/Arena2"), empty outside a game.
std::string loadedStage(engine::Runtime& rt);

class MatchTally {
 public:
  // Listens from now on (the App scene loaded) for as long as it lives.
  MatchTally(engine::Runtime& rt, std::uint64_t seed, float skill);
  MatchTally(const MatchTally&) = delete;
  MatchTally& operator=(const MatchTally&) = delete;

  // Call after every frame: a match starts in the frame after its stage loaded and ends with the
  // match-ended notice.
  void afterFrame();
  int played() const { return static_cast<int>(summary_["perMatch"].size()); }
  // Called with each finished match's entry of the summary.
  std::function<void(const nlohmann::json&)> onMatch;

  // The summary of the run so far; `wallSeconds` is the real time it took.
  nlohmann::json summary(double wallSeconds) const;
  // The summary of a run that played nothing (its start failed).
  static nlohmann::json empty(std::uint64_t seed, float skill);

 private:
  struct Round {
    std::int32_t playerScore, aiScore;
    double seconds;  // of game time, from the round's start
    bool playerWon() const { return playerScore <= aiScore; }  // fewer pucks left wins; a tie too
    bool byTime() const { return playerScore != 0 && aiScore != 0; }
  };
  using Hear = void (*)(MatchTally&, const Objs&);
  void listen(const std::string& event, Hear hear);
  void checkScore();
  void countCrossing();
  void startMatch();
  void endMatch();

  engine::Runtime& rt_;
  SOR_GameScore* score_ = nullptr;
  std::vector<engine::ScopedBinding> joined_;
  nlohmann::json summary_;
  // The match being played.
  bool armed_ = true;  // no stage since the last match: the next one starts a match
  bool stagedBefore_ = false;
  bool playing_ = false;
  bool ended_ = false;
  std::string arena_, planned_;
  double matchStart_ = 0;
  int playerShots_ = 0, aiShots_ = 0;
  int playerThroughGap_ = 0, aiThroughGap_ = 0;  // pucks that crossed during play, per side
  bool inRound_ = false;
  double roundStart_ = 0;
  std::int32_t lastPlayerScore_ = 0;
  int scoreMismatches_ = 0;  // round starts and ends where the score disagreed with the board
  std::vector<Round> rounds_;
  // The whole run.
  int arenaReached_ = 0;
  int gifts_ = 0, ads_ = 0;
  double cashEarned_ = 0, cashSpent_ = 0;
  std::map<std::string, int> upgradesBought_;
  int itemsBought_ = 0;
};

// The summary as lines of text, as `gapshot sim` prints it without --json.
void printSummary(const nlohmann::json& summary);
// One finished match's line on standard error, of `matches` in all.
void printProgress(const nlohmann::json& match, int matches);
