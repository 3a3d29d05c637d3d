// The match camera frames each arena so that the whole board and the crowd behind its far rail
// stand clear of the top bar, upright on a phone and on a wide window, and the arena's banner is
// drawn in the scene across the view's width.
#include "engine/camera/Camera.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/AudienceSizeController.h"
#include "game/presentation/CameraUtility.h"
#include "tests/support/Headless.h"

#include <cmath>

namespace {

using engine::Vec3;

class MatchFraming : public testing_support::Headless {};

TEST_F(MatchFraming, BoardAndCrowdStandClearOfTheTopBar) {
  // The board's outer corners at the top of the rails, and a fan's head above its feet.
  constexpr float kHalfWidth = 2.6f, kHalfLength = 4.2f, kRailTop = 0.3f, kHeadTop = 0.61f;
  for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1280, 720}}) {
    for (int arena = 1; arena <= 4; ++arena) {
      restart();
      rt().screen() = {.width = width, .height = height};
      const std::string name = "Game/Versus/Arena" + std::to_string(arena);
      SCOPED_TRACE(name + " at " + std::to_string(width) + "x" + std::to_string(height));
      auto loaded = rt().scenes().load(name);
      ASSERT_TRUE(loaded) << loaded.error();
      step();
      const engine::Camera* camera = engine::Camera::main();
      ASSERT_NE(camera, nullptr);
      const auto bar = rt().subsystem<engine::ui::UiSystem>()->screenRectOf("TopBar");
      ASSERT_TRUE(bar);
      // On screen and below the bar (pixels count up from the bottom).
      const auto clear = [&](Vec3 world) {
        const Vec3 p = camera->worldToScreenPoint(world);
        return p.z > 0 && p.x >= 0 && p.x <= width && p.y >= 0 && p.y < bar->y;
      };
      for (const float x : {-kHalfWidth, kHalfWidth}) {
        for (const float z : {-kHalfLength, kHalfLength})
          EXPECT_TRUE(clear({x, kRailTop, z})) << "board corner " << x << ", " << z;
      }
      const auto* crowd = rt().findFirst<AudienceSizeController>();
      ASSERT_NE(crowd, nullptr);
      for (const auto* side : {&crowd->playerCrowd, &crowd->aiCrowd}) {
        for (const auto& fan : *side) {
          ASSERT_TRUE(fan);  // shown or not: popularity decides how many stand there
          EXPECT_TRUE(clear(fan->position() + Vec3{0, kHeadTop, 0}))
              << fan->sceneObject().name() << "'s head";
        }
      }

      const engine::SceneObject* banner = loaded.value()->find("ArenaBanner");
      ASSERT_NE(banner, nullptr);
      const auto* canvas = banner->getComponent<engine::ui::Canvas>();
      ASSERT_TRUE(canvas && canvas->isWorldSpace());
      const float distance =
          std::abs(camera->transform().position().z - banner->transform().position().z);
      EXPECT_FLOAT_EQ(banner->getComponent<engine::ui::RectTransform>()->size().x,
                      Tamsel::Utility::CameraUtility::GetFrustumWidth(*camera, distance));
      const auto* label =
          banner->transform().find("Name")->sceneObject().getComponent<engine::ui::Label>();
      EXPECT_EQ(label->text, "ARENA " + std::to_string(arena));
    }
  }
}

}  // namespace
