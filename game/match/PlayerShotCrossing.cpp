/*
 * Pairs a player sling release with the first puck that then enters this trigger, and raises
 * OnPlayerShotCrossed if it arrives within flightTime seconds. Round start and round completion
 * open and close the period in which releases count. A release stamps the scaled time, and the
 * trigger callback uses that stamp up.
 */
#include "game/match/PlayerShotCrossing.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/components/Collider.h"
#include "game/match/PuckZoneManager.h"

void PlayerShotCrossing::onEnable() {
  OnPlayerSlingReleased.Register(this, "PlayerSlingReleased");
  OnRoundStart.Register(this, "RoundStart");
  OnRoundComplete.Register(this, "RoundComplete");
}

void PlayerShotCrossing::onDisable() {
  OnPlayerSlingReleased.Unregister();
  OnRoundStart.Unregister();
  OnRoundComplete.Unregister();
  // Dropping the round state as well means that, once enabled again, nothing is announced until
  // the next RoundStart.
  inPlay_ = false;
  shotAt_ = -1;
}

void PlayerShotCrossing::PlayerSlingReleased(const Objs&) {
  if (inPlay_) shotAt_ = engine::time().time;
}

void PlayerShotCrossing::RoundStart(const Objs&) {
  inPlay_ = true;
  shotAt_ = -1;
}

void PlayerShotCrossing::RoundComplete(const Objs&) {
  inPlay_ = false;
  shotAt_ = -1;
}

void PlayerShotCrossing::onTriggerEnter(engine::Collider& other) {
  if (!inPlay_ || shotAt_ < 0 || other.sceneObject().layer() != PuckZoneManager::kPuckLayer) return;
  // With flightTime at 2, a shot at 10.0 accepts a puck at 12.0 but not at 12.5. The late puck
  // also uses up the stamp, so later ones are ignored until another release.
  if (engine::time().time - shotAt_ > flightTime) {
    shotAt_ = -1;
    return;
  }
  shotAt_ = -1;  // one word per shot
  if (auto* crossed = OnPlayerShotCrossed.get()) crossed->Invoke(Objs{});
}

void PlayerShotCrossing::reflect(engine::TypeRegistry& r) {
  using Self = PlayerShotCrossing;
  r.type<Self, engine::Component>("PlayerShotCrossing")
      .field<&Self::OnPlayerSlingReleased>("OnPlayerSlingReleased")
      .field<&Self::OnRoundStart>("OnRoundStart")
      .field<&Self::OnRoundComplete>("OnRoundComplete")
      .field<&Self::OnPlayerShotCrossed>("OnPlayerShotCrossed")
      .field<&Self::flightTime>("flightTime")
      .handler<&Self::PlayerSlingReleased>("PlayerSlingReleased")
      .handler<&Self::RoundStart>("RoundStart")
      .handler<&Self::RoundComplete>("RoundComplete");
}
