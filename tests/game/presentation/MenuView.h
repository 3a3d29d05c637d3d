// The menu's view for the screen-fitting and touch tests: a 720 x 1280 screen seen by an
// orthographic camera of size 8 at (0, 0, -10) looking along +z. The view is 9 wide and 16 high,
// its top-right corner at (4.5, 8), and the middle pixel looks at (0, 0).
#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "tests/support/Headless.h"

namespace testing_support {

class MenuView : public Headless {
 protected:
  void SetUp() override {
    rt().screen() = {.width = 720, .height = 1280};
    auto& o = object("camera");
    o.setTag("MainCamera");
    o.transform().setPosition({0, 0, -10});
    camera = &o.addComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 8;
  }
  engine::Camera* camera = nullptr;
};

}  // namespace testing_support
