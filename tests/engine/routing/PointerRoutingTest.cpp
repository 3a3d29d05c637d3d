/*
 * Checks how a pointer press finds an object in the scene and which callbacks that object then
 * gets. A scripted pointer feeds presses, moves and releases into a headless run, and step carries
 * them through whole frames. A camera looking straight down links screen points to pads lying on
 * the ground, and a log component on each pad keeps the callbacks in order. The last test covers
 * the release latch, which frames without physics must not clear.
 */
#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/components/Collider.h"
#include "engine/routing/PointerRouter.h"
#include "tests/support/Headless.h"

namespace {

using testing_support::Headless;

class PointerLog : public engine::Component {
 public:
  std::vector<std::string> events;
  void onPointerDown() override { events.push_back("down"); }
  void onPointerDrag() override { events.push_back("drag"); }
  void onPointerUp() override { events.push_back("up"); }
};

class PointerRouting : public Headless {
 public:
  PointerRouting() {
    engine::registry().type<PointerLog, engine::Component>("Test.PointerLog");
    // The runtime takes ownership of the subsystem; the member is a borrowed pointer.
    pointer = &rt().addSubsystem(std::make_unique<engine::ScriptedPointer>());
    auto& cam = object("camera");
    cam.setTag("MainCamera");
    // Above the board, looking straight down, +z up the screen.
    cam.transform().setPosition({0, 10, 0});
    cam.transform().setRotation(engine::Quat::euler({90, 0, 0}));
    camera = &cam.addComponent<engine::Camera>();
  }
  engine::SceneObject& pad(const std::string& name, engine::Vec3 at, int layer) {
    auto& o = object(name);
    // The pad is put together while inactive, so its layer, position and collider size are all set
    // by the time it is switched on.
    o.setActive(false);
    o.setLayer(layer);
    o.transform().setPosition(at);
    // Centred on y = 0, a height of 0.2 puts the top face at 0.1, the height the tests aim at.
    o.addComponent<engine::BoxCollider>().size = {1, 0.2f, 1};
    o.addComponent<PointerLog>();
    o.setActive(true);
    return o;
  }
  engine::ScriptedPointer* pointer;
  engine::Camera* camera;
};

TEST_F(PointerRouting, APressReachesTheColliderUnderItAndFollowsItUntilRelease) {
  auto& near = pad("near", {0, 0, -3}, 9);
  auto& far = pad("far", {0, 0, 3}, 9);
  const engine::Vec3 screen = camera->worldToScreenPoint({0, 0.1f, -3});
  const engine::Ray ray = camera->screenPointToRay({screen.x, screen.y});
  // Solves origin.y + t * direction.y = 0.1 for t. The ray points down, so direction.y is negative
  // and the minus sign makes t positive.
  const float toPad = (ray.origin.y - 0.1f) / -ray.direction.y;
  EXPECT_NEAR(ray.at(toPad).z, -3, 1e-3) << "screen point and ray agree";
  EXPECT_LT(screen.y, rt().screen().height / 2.f)
      << "the near half is on the lower half of the screen";

  pointer->press({screen.x, screen.y});
  step();
  pointer->moveTo({screen.x + 200, screen.y});  // dragged off the pad: still the pressed object
  // Each held frame gives one drag, hence the two in the expected list; the frame of the release
  // gives an up and no further drag.
  step(2);
  pointer->release();
  step();
  EXPECT_EQ(near.getComponent<PointerLog>()->events,
            (std::vector<std::string>{"down", "drag", "drag", "up"}));
  EXPECT_TRUE(far.getComponent<PointerLog>()->events.empty());
}

TEST_F(PointerRouting, TheEventMaskAndTheInterfaceCanRefuseAPress) {
  auto& p = pad("pad", {0, 0, 0}, 5);
  const engine::Vec3 screen = camera->worldToScreenPoint({0, 0.1f, 0});
  // Clears bit 5, the pad's layer, and leaves the other layers able to receive events.
  camera->eventMask = ~(1u << 5);
  pointer->press({screen.x, screen.y});
  step();
  // Without this release the pointer would still be down, and the press further on would not be a
  // new one.
  pointer->release();
  step();
  EXPECT_TRUE(p.getComponent<PointerLog>()->events.empty());
  // With every layer allowed again, a refusal can now come only from the interface.
  camera->eventMask = ~0u;
  rt().subsystem<engine::PointerRouter>()->interfaceTakes = [](engine::Vec2) { return true; };
  pointer->press({screen.x, screen.y});
  step();
  EXPECT_TRUE(p.getComponent<PointerLog>()->events.empty());
}

// A frame may run no physics step, and code that reads input in physics steps would then miss a
// release that lasted one frame.
TEST_F(PointerRouting, AReleaseStaysLatchedUntilAPhysicsStepSawIt) {
  pointer->press({10, 10});
  step();
  rt().time().timeScale = 0;  // frames without physics steps
  pointer->release();
  step();
  EXPECT_TRUE(rt().input().releaseLatched());
  step();
  EXPECT_TRUE(rt().input().releaseLatched());
  // With time running again, a physics step sees the release and the latch clears.
  rt().time().timeScale = 1;
  step();
  EXPECT_FALSE(rt().input().releaseLatched());
}

}  // namespace
