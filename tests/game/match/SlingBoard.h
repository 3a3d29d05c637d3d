// The content board with a scripted pointer: the player's touch goes the real way, from pixels
// through the main camera's ray, the pointer router and the board's collider.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/routing/PointerRouter.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/core/EventObject.h"
#include "game/match/SlingForceController.h"
#include "game/match/SlingLineRendererController.h"
#include "game/match/UserPuckController.h"
#include "tests/support/Headless.h"

#include <string>

namespace testing_support {

class SlingBoard : public Headless {
 public:
  SlingBoard() {
    pointer = &rt().addSubsystem(std::make_unique<engine::ScriptedPointer>());
    auto loaded = rt().scenes().load("Board");
    EXPECT_TRUE(loaded) << loaded.error();
    board = loaded ? loaded.value() : nullptr;
    if (!board) return;
    selection = rt().assets().get<SOR_SelectedPuckData>("match/SelectedUserPuck");
    stats = rt().assets().get<SOR_StatsHolder>("match/PlayerStats");
    aim = rt().assets().get<Kestrune::Attributes::Vector3Variable>("match/PlayerShotDirection");
    control = board->find("Floor")->getComponent<UserPuckController>();
    sling = board->find("PlayerLaunchArea")->getComponent<SlingForceController>();
    step();  // pucks settle into their zones
    raise("events/OnRoundStart");
    raise("events/app/OnMapLoaded");
  }

  void raise(const std::string& asset) {
    rt().assets().get<Tamsel::Events::EventObject>(asset)->Invoke();
  }
  engine::SceneObject& puck(int i) { return *board->find("Puck" + std::to_string(i)); }

  // The pixel at which the board's surface shows the point (x, 0, z).
  engine::Vec2 pixel(float x, float z) {
    const engine::Vec3 s = engine::Camera::main()->worldToScreenPoint({x, 0, z});
    return {s.x, s.y};
  }
  void press(float x, float z) {
    pointer->press(pixel(x, z));
    step();
  }
  // Drags the finger in small moves, a frame each, as a person would.
  void dragTo(float x, float z, float stepLength = 0.05f) {
    const engine::Vec3 from = finger_;
    const engine::Vec3 to{x, 0, z};
    const int moves = std::max(1, static_cast<int>(engine::distance(from, to) / stepLength));
    for (int i = 1; i <= moves; ++i) {
      const engine::Vec3 p = engine::lerp(from, to, float(i) / float(moves));
      pointer->moveTo(pixel(p.x, p.z));
      step();
    }
    finger_ = to;
  }
  void pressAt(float x, float z) {
    finger_ = {x, 0, z};
    press(x, z);
  }
  std::size_t attachmentPoints() const {
    std::size_t n = 0;
    for (engine::SceneObject* o : board->rootObjects())
      n += o->name() == "Attachment Point";
    return n;
  }

  engine::ScriptedPointer* pointer = nullptr;
  engine::Scene* board = nullptr;
  SOR_SelectedPuckData* selection = nullptr;
  SOR_StatsHolder* stats = nullptr;
  Kestrune::Attributes::Vector3Variable* aim = nullptr;
  UserPuckController* control = nullptr;
  SlingForceController* sling = nullptr;

 private:
  engine::Vec3 finger_;
};

}  // namespace testing_support
