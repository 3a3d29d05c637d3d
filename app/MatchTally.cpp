/*
 * Counts what happens in a run by listening to the game's events and looking once a frame at which
 * stage is loaded. Handlers raise the counters of the current match or of the whole run.
 * afterFrame turns the stage's arrival into startMatch and the noted match end into endMatch,
 * which adds the match's counters to summary_ and appends its "perMatch" entry. summary() then
 * puts the run-wide figures into a copy. The two print functions read that JSON and need no tally.
 */
#include "app/MatchTally.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/ai/AiDifficultyModifier.h"
#include "game/core/EventObject.h"
#include "game/core/ValueObjects.h"
#include "game/economy/LevelBuffPurchaser.h"
#include "game/match/PuckZoneManager.h"
#include "game/match/SOR_GameScore.h"

#include <algorithm>
#include <cstdio>

namespace {

using nlohmann::json;

// Half-width of the band around the middle line where a puck touches both halves: the gap
// between the zones' volumes plus a puck's radius, and the step a fast puck makes before its
// trigger notice.
constexpr float kMiddleBand = 0.35f;

// 1 for "Game/Versus/Arena1"; 0 for a stage without a number.
int arenaNumber(const std::string& stage) {
  // Takes the digits after the last other character; a name made only of digits is used whole.
  const auto digits = stage.find_last_not_of("0123456789");
  const std::string number = digits == std::string::npos ? stage : stage.substr(digits + 1);
  return number.empty() ? 0 : std::stoi(number);
}

// The outcome the difficulty planned for this match: a scripted difficulty says who is meant to
// win; the simple one plans nothing.
std::string plannedOutcome(engine::Runtime& rt) {
  // The first active difficulty decides: outcome 1 means the player, any other value the AI.
  for (AiDifficultyModifier* d : rt.findAll<AiDifficultyModifier>()) {
    if (d->isActiveAndEnabled()) return d->currentGameOutcome == 1 ? "player" : "ai";
  }
  return "none";
}

}  // namespace

std::string loadedStage(engine::Runtime& rt) {
  const engine::Scene* stage =
      rt.scenes().findLoaded([](const engine::Scene& s) { return s.name().starts_with("Game/"); });
  return stage ? stage->name() : "";
}

// Also the starting value of summary_. endMatch reads its counters back as ints and printSummary
// reads these members without a default, so a counter used there must be listed here.
json MatchTally::empty(std::uint64_t seed, float skill) {
  return {{"matches", 0},
          {"playerMatchWins", 0},
          {"aiMatchWins", 0},
          {"rounds", 0},
          {"playerRoundWins", 0},
          {"aiRoundWins", 0},
          {"roundsEndedByTime", 0},
          {"playerShots", 0},
          {"aiShots", 0},
          {"playerThroughGap", 0},
          {"aiThroughGap", 0},
          {"giftsCollected", 0},
          {"adsShown", 0},
          {"scoreMismatches", 0},
          {"simulatedSeconds", 0.0},
          {"wallSeconds", 0.0},
          {"seed", seed},
          {"skill", skill},
          {"perMatch", json::array()}};
}

MatchTally::MatchTally(engine::Runtime& rt, std::uint64_t seed, float skill)
    : rt_(rt), summary_(empty(seed, skill)) {
  // May be null when the asset is missing; checkScore and countCrossing then do nothing.
  score_ = rt.assets().get<SOR_GameScore>("match/GameScore");
  listen("events/OnRoundStart", [](MatchTally& m, const Objs&) {
    // The board is compared before play starts, then the score is kept as the starting point from
    // which countCrossing measures the first crossing.
    m.checkScore();
    m.roundStart_ = m.rt_.time().time;
    m.inRound_ = true;
    if (m.score_) m.lastPlayerScore_ = m.score_->playerScore;
  });
  // A revived round is played again under its number: its lost first play no longer counts.
  listen("events/OnRoundLoad", [](MatchTally& m, const Objs& objs) {
    const auto round = objs.get<std::int32_t>(1);
    // With three rounds recorded, loading round 2 again keeps only round 1. Loading the next new
    // round, number 4, is past the end and changes nothing.
    if (round && *round >= 1 && static_cast<std::size_t>(*round) <= m.rounds_.size())
      m.rounds_.resize(static_cast<std::size_t>(*round - 1));
  });
  listen("events/OnScoreChanged", [](MatchTally& m, const Objs&) { m.countCrossing(); });
  listen("match/OnPlayerSlingReleased", [](MatchTally& m, const Objs&) { ++m.playerShots_; });
  listen("ai/OnAiSlingRelease", [](MatchTally& m, const Objs&) { ++m.aiShots_; });
  listen("events/OnRoundComplete", [](MatchTally& m, const Objs& objs) {
    const auto player = objs.get<std::int32_t>(1);
    const auto ai = objs.get<std::int32_t>(2);
    // A notice lacking either score records no round, yet the lines below still close it, so later
    // score changes aren't taken for shots.
    if (player && ai) m.rounds_.push_back({*player, *ai, m.rt_.time().time - m.roundStart_});
    m.inRound_ = false;
    m.checkScore();
  });
  // Only sets a flag: endMatch waits for afterFrame, when the frame's other notices have been
  // counted. A notice outside a match is ignored, as playing_ is false then.
  listen("events/OnMatchEnded", [](MatchTally& m, const Objs&) { m.ended_ = m.playing_; });
  for (const char* reward : {"economy/OnWinCash", "economy/OnLossCash"}) {
    listen(reward, [](MatchTally& m, const Objs& objs) {
      // Cash paid after a lost match counts as earned too; a notice without an amount adds 0.
      m.cashEarned_ += objs.get<float>(1).value_or(0);
    });
  }
  listen("economy/OnCashSpent", [](MatchTally& m, const Objs& objs) {
    m.cashSpent_ += objs.get<float>(1).value_or(0);
    // Spending without a purchaser behind it still counts as cash spent, but as no upgrade.
    if (auto* buyer = objs.object<LevelBuffPurchaser>(2)) {
      // The buy buttons are named after their buff: "SlingForceBuy".
      std::string buff = buyer->sceneObject().name();
      // "SlingForceBuy" is counted as "SlingForce"; a name without the ending is kept whole.
      if (buff.ends_with("Buy")) buff.resize(buff.size() - 3);
      ++m.upgradesBought_[buff];
    }
  });
  for (const char* bought : {"events/shop/OnItemPurchased", "events/shop/OnOfferBought"})
    listen(bought, [](MatchTally& m, const Objs&) { ++m.itemsBought_; });
  listen("gifts/OnCashGiftCollected", [](MatchTally& m, const Objs&) { ++m.gifts_; });
  listen("gifts/OnGemsGiftCollected", [](MatchTally& m, const Objs&) { ++m.gifts_; });
  // The interstitial hears the start of every ad, whatever its placement.
  listen("ads/OnInterstitialShow", [](MatchTally& m, const Objs&) { ++m.ads_; });
}

// An event whose asset isn't found is skipped silently, and what it feeds stays at zero. The
// binding captures `this`, so the tally must stay where it was built; its deleted copy operations
// see to that.
void MatchTally::listen(const std::string& name, Hear hear) {
  auto* event = rt_.assets().get<Tamsel::Events::EventObject>(name);
  if (!event) return;
  joined_.emplace_back(*event, event->OnResponse,
                       [this, hear](const Objs& objs) { hear(*this, objs); });
}

// Compares the score asset with the pucks counted by where they lie (the player's half at
// negative z). A puck near the middle line touches both halves' volumes (it is wider than the
// gap between them) and may count for either side.
void MatchTally::checkScore() {
  if (!score_) return;
  std::int32_t inPlayerHalf = 0, inAiHalf = 0, onTheLine = 0;
  for (engine::Rigidbody* body : rt_.findAll<engine::Rigidbody>()) {
    // The board's pucks, not a preview's copy of one in its own world.
    const engine::SceneObject& o = body->sceneObject();
    if (!body->isActiveAndEnabled() || o.layer() != PuckZoneManager::kPuckLayer ||
        o.tag() != "Puck")
      continue;
    // With the band at 0.35, z -0.4 is the player's half, 0.4 the AI's, and 0.2 is on the line.
    const float z = body->transform().position().z;
    (z < -kMiddleBand ? inPlayerHalf : z > kMiddleBand ? inAiHalf : onTheLine) += 1;
  }
  // Each side must have at least its certain pucks, and the totals must match. With 4 and 3
  // certain and 1 on the line, scores of 5-3 and 4-4 agree, but 3-5 does not.
  const bool agrees = score_->playerScore >= inPlayerHalf && score_->aiScore >= inAiHalf &&
                      score_->playerScore + score_->aiScore == inPlayerHalf + inAiHalf + onTheLine;
  if (!agrees) ++scoreMismatches_;
}

// While a round is played, a puck leaving the player's half for the AI's is one of the player's
// shots through the gap, and the other way round; pucks put back between rounds count for neither.
void MatchTally::countCrossing() {
  if (!score_ || !inRound_) return;
  // The score counts the pucks in the player's half, so a drop from 5 to 4 is one puck through the
  // gap for the player, and a rise is one for the AI.
  const std::int32_t change = score_->playerScore - lastPlayerScore_;
  (change < 0 ? playerThroughGap_ : aiThroughGap_) += change < 0 ? -change : change;
  lastPlayerScore_ = score_->playerScore;
}

void MatchTally::afterFrame() {
  const std::string stage = loadedStage(rt_);
  // True in the first frame without a stage. The entry gets its cash and trophies only now, so
  // onMatch, called earlier, sees it without them.
  if (stage.empty() && stagedBefore_ && played() > 0) {
    // The stage is left once the match's rewards are paid: the wallet and trophies it left.
    const auto* cash = rt_.assets().get<Tamsel::FloatObject>("economy/Cash");
    const auto* trophies = rt_.assets().get<Tamsel::IntObject>("match/TrophyCount");
    json& last = summary_["perMatch"].back();
    last["cash"] = cash ? cash->value : 0.f;
    last["trophies"] = trophies ? trophies->value : 0;
  }
  if (stage.empty()) armed_ = true;
  // The stage must also have been there the frame before: it appears in one frame and the match
  // starts in the next. armed_ then stays false until a frame without a stage, so one stage visit
  // starts one match.
  if (armed_ && !stage.empty() && stagedBefore_) {
    armed_ = false;
    arena_ = stage;
    startMatch();
  }
  // Set after both tests above, which need the previous frame's value.
  stagedBefore_ = !stage.empty();
  if (ended_) endMatch();
}

void MatchTally::startMatch() {
  playing_ = true;
  ended_ = false;
  matchStart_ = rt_.time().unscaledTime;
  planned_ = plannedOutcome(rt_);
  // Clears whatever was counted since the last match ended, so shots or mismatches between matches
  // belong to none.
  playerShots_ = aiShots_ = playerThroughGap_ = aiThroughGap_ = scoreMismatches_ = 0;
  rounds_.clear();
  // Keeps the highest arena so far; a stage without a number counts as 0 and can't lower it.
  arenaReached_ = std::max(arenaReached_, arenaNumber(arena_));
}

void MatchTally::endMatch() {
  // Clearing both flags first means a repeated match-ended notice can't finish the same match
  // twice.
  playing_ = ended_ = false;
  int playerRounds = 0, aiRounds = 0, byTime = 0;
  json rounds = json::array();
  // Pucks left decide each round: 0-3 is a player win, 2-4 a player win by the timer, and 3-3 also
  // goes to the player by the timer.
  for (const Round& r : rounds_) {
    (r.playerWon() ? playerRounds : aiRounds) += 1;
    byTime += r.byTime();
    rounds.push_back({{"winner", r.playerWon() ? "player" : "ai"},
                      {"playerScore", r.playerScore},
                      {"aiScore", r.aiScore},
                      {"byTime", r.byTime()},
                      {"seconds", r.seconds}});
  }
  // The player needs strictly more rounds; an equal count, or no rounds at all, is recorded as the
  // AI's match.
  const std::string played = playerRounds > aiRounds ? "player" : "ai";
  auto add = [&](const char* key, int n) { summary_[key] = summary_[key].get<int>() + n; };
  // Taken before the new entry is appended, so the first match gets number 1.
  const int match = this->played() + 1;
  summary_["matches"] = match;
  add(played == "player" ? "playerMatchWins" : "aiMatchWins", 1);
  add("rounds", static_cast<int>(rounds_.size()));
  add("playerRoundWins", playerRounds);
  add("aiRoundWins", aiRounds);
  add("roundsEndedByTime", byTime);
  add("playerShots", playerShots_);
  add("aiShots", aiShots_);
  add("playerThroughGap", playerThroughGap_);
  add("aiThroughGap", aiThroughGap_);
  add("scoreMismatches", scoreMismatches_);
  // The match's seconds are unscaled time while each round's are game time, so slow motion makes
  // them differ, and the rounds need not add up to the match.
  summary_["perMatch"].push_back({{"match", match},
                                  {"arena", arena_},
                                  {"planned", planned_},
                                  {"played", played},
                                  {"playerRounds", playerRounds},
                                  {"aiRounds", aiRounds},
                                  {"playerShots", playerShots_},
                                  {"aiShots", aiShots_},
                                  {"playerThroughGap", playerThroughGap_},
                                  {"aiThroughGap", aiThroughGap_},
                                  {"scoreMismatches", scoreMismatches_},
                                  {"seconds", rt_.time().unscaledTime - matchStart_},
                                  {"rounds", rounds}});
  // The callback gets a reference into summary_; it should copy what it needs, since the next
  // match's entry may move the list.
  if (onMatch) onMatch(summary_["perMatch"].back());
}

// Works on a copy, so it can be called during a run. Cash, gifts and ads are up to date, but a
// match still being played isn't in the match counts yet.
json MatchTally::summary(double wallSeconds) const {
  json s = summary_;
  s["cashEarned"] = cashEarned_;
  s["cashSpent"] = cashSpent_;
  s["upgradesBought"] = upgradesBought_;
  s["itemsBought"] = itemsBought_;
  s["giftsCollected"] = gifts_;
  s["adsShown"] = ads_;
  const auto* trophies = rt_.assets().get<Tamsel::IntObject>("match/TrophyCount");
  s["trophies"] = trophies ? trophies->value : 0;
  s["arenaReached"] = arenaReached_;
  s["simulatedSeconds"] = rt_.time().unscaledTime;
  s["gameSeconds"] = rt_.time().time;  // scaled: less than simulated while in slow motion
  s["wallSeconds"] = wallSeconds;
  return s;
}

// Expects a complete entry as endMatch builds it. It goes to standard error so that standard
// output holds only the summary.
void printProgress(const json& m, int matches) {
  std::fprintf(stderr, "match %d/%d  %-18s  %s wins %d-%d  (planned: %s)  %zu rounds  %.0f s\n",
               m["match"].get<int>(), matches, m["arena"].get<std::string>().c_str(),
               m["played"].get<std::string>().c_str(), m["playerRounds"].get<int>(),
               m["aiRounds"].get<int>(), m["planned"].get<std::string>().c_str(),
               m["rounds"].size(), m["seconds"].get<double>());
}

void printSummary(const json& summary) {
  std::printf("matches %d: player %d, ai %d\n", summary["matches"].get<int>(),
              summary["playerMatchWins"].get<int>(), summary["aiMatchWins"].get<int>());
  std::printf("rounds %d: player %d, ai %d, ended by the timer %d\n", summary["rounds"].get<int>(),
              summary["playerRoundWins"].get<int>(), summary["aiRoundWins"].get<int>(),
              summary["roundsEndedByTime"].get<int>());
  std::printf("shots: player %d, ai %d\n", summary["playerShots"].get<int>(),
              summary["aiShots"].get<int>());
  std::printf("gifts collected %d, ads shown %d\n", summary["giftsCollected"].get<int>(),
              summary["adsShown"].get<int>());
  std::printf("score mismatches: %d\n", summary["scoreMismatches"].get<int>());
  // These members have defaults because the summary from empty() doesn't hold them.
  std::printf("economy: cash earned %.0f, spent %.0f, upgrades %s; %d trophies, arena %d\n",
              summary.value("cashEarned", 0.0), summary.value("cashSpent", 0.0),
              summary.value("upgradesBought", json::object()).dump().c_str(),
              summary.value("trophies", 0), summary.value("arenaReached", 0));
  // The tiny minimum avoids dividing by zero when no real time was measured; 600 s simulated in 2
  // s prints as 300x.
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
