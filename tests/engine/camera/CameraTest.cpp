#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "tests/support/Headless.h"

#include <cmath>

namespace engine {
namespace {

using testing_support::Headless;

void expectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

// A screen point taken into the world and back lands on the same pixel and distance, for both
// kinds of camera and a camera that is moved and turned.
TEST_F(Headless, ScreenToWorldPointInvertsWorldToScreenPoint) {
  rt().screen() = {.width = 720, .height = 1280};
  auto& camera = add<Camera>("camera");
  camera.transform().setPosition({1, 2, -10});
  camera.transform().setRotation(Quat::euler({10, 20, 0}));
  for (const bool orthographic : {true, false}) {
    camera.orthographic = orthographic;
    for (const Vec3 screen : {Vec3{0, 0, 5}, Vec3{720, 1280, 12}, Vec3{100, 900, 0.5f}}) {
      const Vec3 world = camera.screenToWorldPoint(screen);
      expectNear(camera.worldToScreenPoint(world), screen,
                 orthographic ? "orthographic" : "perspective");
    }
  }
  // An orthographic camera at the origin sees its top-right corner at (size * aspect, size).
  camera.transform().setPosition({0, 0, -10});
  camera.transform().setRotation(Quat::identity());
  camera.orthographic = true;
  camera.orthographicSize = 8;
  expectNear(camera.screenToWorldPoint({720, 1280, 0}), {4.5f, 8, -10}, "corner");
  EXPECT_EQ(camera.pixelWidth(), 720);
  EXPECT_EQ(camera.pixelHeight(), 1280);
}

}  // namespace
}  // namespace engine
