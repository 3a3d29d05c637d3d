/*
 * Reduces the game's state to 64-bit hashes. The constructor keeps the wallets and trophies as a
 * baseline. Each sample() starts a fresh hash over the scores, the pucks and the change since that
 * baseline, then folds the result into chain_, which runHash() prints. The number and order of
 * samples therefore count towards the run's hash too.
 */
#include "app/ReplayState.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/core/ValueObjects.h"
#include "game/match/PuckZoneManager.h"
#include "game/match/SOR_GameScore.h"

#include <cstring>
#include <fmt/format.h>

namespace {

constexpr std::uint64_t kFnvStart = 0xcbf29ce484222325ull;

// FNV-1a over the bytes of a value.
template <class T>
void mix(std::uint64_t& h, const T& value) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  for (unsigned char b : bytes)
    h = (h ^ b) * 0x100000001b3ull;
}

float valueOf(engine::Runtime& rt, const char* asset) {
  const auto* v = rt.assets().get<Tamsel::FloatObject>(asset);
  return v ? v->value : 0.f;
}

std::int32_t trophiesOf(engine::Runtime& rt) {
  const auto* v = rt.assets().get<Tamsel::IntObject>("match/TrophyCount");
  return v ? v->value : 0;
}

}  // namespace

ReplayState::ReplayState(engine::Runtime& rt)
    : rt_(rt),
      cash_(valueOf(rt, "economy/Cash")),
      gems_(valueOf(rt, "economy/Gems")),
      trophies_(trophiesOf(rt)),
      chain_(kFnvStart) {}

std::string ReplayState::sample() {
  std::uint64_t h = kFnvStart;
  // An absent score is skipped, not mixed in as zeros.
  if (const auto* score = rt_.assets().get<SOR_GameScore>("match/GameScore")) {
    mix(h, score->playerScore);
    mix(h, score->aiScore);
  }
  // The board's pucks, in the order they went live (the same in every run of the same frames).
  for (engine::Rigidbody* body : rt_.findAll<engine::Rigidbody>()) {
    const engine::SceneObject& o = body->sceneObject();
    if (o.layer() != PuckZoneManager::kPuckLayer || o.tag() != "Puck") continue;
    const engine::Vec3 p = body->transform().position();
    // Floats are mixed by their bytes, so the smallest drift in a position changes the hash.
    mix(h, p.x);
    mix(h, p.y);
    mix(h, p.z);
  }
  // Mixing the change makes the starting balance irrelevant: going from 500 to 530 counts like
  // going from 0 to 30.
  mix(h, valueOf(rt_, "economy/Cash") - cash_);
  mix(h, valueOf(rt_, "economy/Gems") - gems_);
  mix(h, trophiesOf(rt_) - trophies_);
  mix(chain_, h);
  return fmt::format("{:016x}", h);
}

std::string ReplayState::runHash() const {
  return fmt::format("{:016x}", chain_);
}
