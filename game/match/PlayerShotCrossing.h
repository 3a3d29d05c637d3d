#pragma once

#include "engine/core/Component.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"

// On the trigger volume over the AI's half: announces a puck the player has just slung arriving
// there while a round is played (what the praise words answer). Pucks put back between rounds,
// the AI's shots and pucks knocked about long after a shot announce nothing.
class PlayerShotCrossing : public engine::Component {
 public:
  Tamsel::Events::RegisterEvent OnPlayerSlingReleased;  // the player's shot notice
  Tamsel::Events::RegisterEvent OnRoundStart;
  Tamsel::Events::RegisterEvent OnRoundComplete;
  engine::Ref<Tamsel::Events::EventObject> OnPlayerShotCrossed;  // raised with an empty list
  float flightTime = 2;  // seconds after a shot in which an arriving puck counts as that shot

  void onEnable() override;
  void onDisable() override;
  void onTriggerEnter(engine::Collider& other) override;

  void PlayerSlingReleased(const Objs& objs);
  void RoundStart(const Objs& objs);
  void RoundComplete(const Objs& objs);

  static void reflect(engine::TypeRegistry& r);

 private:
  bool inPlay_ = false;
  float shotAt_ = -1;  // scaled time of the last shot not yet announced, or -1
};
