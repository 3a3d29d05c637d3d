// The shipped application on a fresh data folder: boots to the menu and starts games through
// the application's own requests.
#pragma once

#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "game/core/EventObject.h"
#include "game/core/GameManager.h"
#include "tests/support/Headless.h"

#include <string>
#include <vector>

namespace testing_support {

class Application : public testing_support::Headless {
 public:
  void boot() {
    auto app = rt().scenes().load("App");
    ASSERT_TRUE(app) << app.error();
    ASSERT_TRUE(runUntil([&] { return rt().scenes().find("Menu"); })) << "the menu loads";
  }
  // Steps frames until `done` or `seconds` of frames pass.
  template <class F>
  bool runUntil(F done, float seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds / frameTime); ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }
  void raise(const std::string& name, const Objs& objs = {}) {
    rt().assets().get<Tamsel::Events::EventObject>("events/app/" + name)->Invoke(objs);
  }
  std::vector<std::string> current() {
    return GameManager::instance()->state->currentStateMap.names();
  }
  bool inState(const std::string& s) {
    auto names = current();
    return names.size() == 1 && names[0] == s;
  }
  std::string stage() {
    for (engine::Scene* s : rt().scenes().loaded()) {
      if (s->name().starts_with("Game/")) return s->name();
    }
    return "";
  }
};

}  // namespace testing_support
