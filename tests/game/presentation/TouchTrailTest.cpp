/*
 * Follows a touch trail from press to release, first by calling the trail asset directly and then
 * through a follower that reads a scripted pointer. Initialize or the follower's position supplies
 * the plane's depth, BeginTrail creates a trail object, DragTrail moves it and EndTrail destroys
 * it. Drags outside a begun touch leave no trail.
 */
#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/TrailRenderer.h"
#include "engine/routing/PointerRouter.h"
#include "game/presentation/TouchTrail.h"
#include "game/presentation/TouchTrailFollower.h"
#include "tests/game/presentation/MenuView.h"

namespace {

// The menus' trail, as content configures it, in the menu's view.
class TouchTrails : public testing_support::MenuView {
 protected:
  void SetUp() override {
    MenuView::SetUp();
    trail = rt().assets().get<Kestrune::Visuals::TouchTrail>("effects/TouchTrail");
    ASSERT_TRUE(trail);
  }
  Kestrune::Visuals::TouchTrail* trail = nullptr;
};

TEST_F(TouchTrails, ATouchDrawsATrailOnThePlaneUntilItEnds) {
  trail->DragTrail({0, 0, 0});
  EXPECT_FALSE(trail->trail) << "no drag before a touch begins";

  trail->Initialize({0, 0, -1});
  trail->BeginTrail({360, 640, 0});
  ASSERT_TRUE(trail->trail);
  EXPECT_TRUE(trail->mouseDown);
  // The screen centre maps to the world origin and 80 pixels make one unit, so {720, 1280} below
  // becomes (360 / 80, 640 / 80) = (4.5, 8). The depth of -1 comes from Initialize.
  EXPECT_EQ(trail->trail->transform().position(), (engine::Vec3{0, 0, -1}));
  auto* renderer = trail->trail->getComponent<engine::TrailRenderer>();
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->material.get(), trail->trailMaterial.get());

  trail->DragTrail({720, 1280, 0});
  EXPECT_EQ(trail->trail->transform().position(), (engine::Vec3{4.5f, 8, -1}));

  // EndTrail clears trail->trail, so the object's address is kept first in order to ask whether it
  // was destroyed.
  engine::SceneObject* made = trail->trail.get();
  trail->EndTrail();
  EXPECT_FALSE(trail->mouseDown);
  EXPECT_TRUE(made->isDestroyed());
  trail->DragTrail({0, 0, 0});
  EXPECT_FALSE(trail->trail);
}

// The follower drives the trail from the primary pointer; its cursor stays where the trail was.
TEST_F(TouchTrails, ThePointerBeginsMovesAndEndsIt) {
  auto& pointer = rt().addSubsystem(std::make_unique<engine::ScriptedPointer>());
  auto& follower = add<TouchTrailFollower>("touch");
  follower.transform().setPosition({0, 0, -1});
  follower.touchTrail = trail;
  engine::Transform& cursor = object("cursor").transform();
  follower.cursor = &cursor;
  step();
  pointer.press({360, 640});
  step();
  ASSERT_TRUE(trail->trail);
  // The pointer only changes state here; the follower picks it up in the next step. Pixel x = 0
  // lies 360 pixels left of the centre, hence -4.5.
  pointer.moveTo({0, 640});
  step();
  EXPECT_EQ(trail->trail->transform().position(), (engine::Vec3{-4.5f, 0, -1}));
  EXPECT_EQ(cursor.position(), (engine::Vec3{-4.5f, 0, -1}));
  pointer.release();
  step();
  EXPECT_FALSE(trail->trail);
  EXPECT_EQ(cursor.position(), (engine::Vec3{-4.5f, 0, -1}));
}

}  // namespace
