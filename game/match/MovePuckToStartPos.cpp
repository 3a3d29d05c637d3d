/*
 * Returns a puck to its recorded place between rounds. The round load starts a coroutine that
 * slides it home frame by frame, and the round start ends that slide, finished or not, and sets
 * the exact position. The stored routine id ties the two together, so at most one slide is under
 * way.
 */
#include "game/match/MovePuckToStartPos.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/components/Rigidbody.h"

void MovePuckToStartPos::onCreate() {
  startPos = transform().position();
}

void MovePuckToStartPos::onEnable() {
  OnRoundLoad.Register(this, "RoundLoad");
  OnRoundStart.Register(this, "RoundStart");
  OnLevelLoad.Register(this, "LevelLoad");
}

void MovePuckToStartPos::onDisable() {
  OnRoundLoad.Unregister();
  OnRoundStart.Unregister();
  OnLevelLoad.Unregister();
}

void MovePuckToStartPos::LevelLoad(const Objs&) {
  startPos = transform().position();
}

void MovePuckToStartPos::RoundLoad(const Objs&) {
  // A second round load restarts the slide rather than running two.
  stopRoutine(returning_);
  returning_ = startRoutine(returnToStart());
}

void MovePuckToStartPos::RoundStart(const Objs&) {
  // The slide must end first, or its next step would make the body kinematic again after the
  // release below.
  stopRoutine(returning_);
  returning_ = 0;
  transform().setPosition(startPos);
  if (auto* body = getComponent<engine::Rigidbody>()) body->setKinematic(false);
}

engine::Routine MovePuckToStartPos::returnToStart() {
  engine::Transform& t = transform();
  // The limit is on the squared distance, so the loop ends within 0.00001 units. A puck already
  // there is not made kinematic.
  for (engine::Vec3 p = t.position(); (p - startPos).lengthSquared() >= 1e-10f; p = t.position()) {
    const engine::Vec3 towards = startPos - p;
    const float step = kReturnSpeed * engine::time().deltaTime;
    const float length = towards.length();
    // At 0.02 s per frame a step is 0.4 units: from 1 unit away, 0.6 and then 0.2 remain, and the
    // next step lands on the start instead of overshooting. The loop condition keeps `length`
    // above zero for the division.
    t.setPosition(length <= step ? startPos : p + towards * (step / length));
    if (auto* body = getComponent<engine::Rigidbody>(); body && !body->isKinematic)
      body->setKinematic(true);
    co_await engine::NextFrame{};
  }
  t.setPosition(startPos);
}

void MovePuckToStartPos::reflect(engine::TypeRegistry& r) {
  using Self = MovePuckToStartPos;
  r.type<Self, engine::Component>("MovePuckToStartPos")
      .field<&Self::OnRoundLoad>("OnRoundLoad")
      .field<&Self::OnRoundStart>("OnRoundStart")
      .field<&Self::OnLevelLoad>("OnLevelLoad")
      .field<&Self::startPos>("startPos")
      .handler<&Self::LevelLoad>("LevelLoad")
      .handler<&Self::RoundLoad>("RoundLoad")
      .handler<&Self::RoundStart>("RoundStart");
}
