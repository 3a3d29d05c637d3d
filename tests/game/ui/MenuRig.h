// Menus on panels whose animators record the transition triggers they were sent.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/AssetDatabase.h"
#include "game/ui/UIManager.h"
#include "tests/support/Headless.h"

#include <filesystem>
#include <set>
#include <string>

namespace ui_test {

namespace fs = std::filesystem;

// Every "<transition> IN/OUT" trigger leads from any state to a state of its own name; a test
// reads which triggers a panel got by stepping frames and noting the states it passes.
inline engine::AnimatorController& triggerRecorder(engine::AssetDatabase& assets) {
  auto& c = assets.create<engine::AnimatorController>("Recorder");
  c.states.push_back({"idle", nullptr, 1});
  for (const char* t : {"Default", "Popup", "Fade", "Flow", "Disappear"}) {
    for (const char* end : {" IN", " OUT"}) {
      const std::string name = std::string(t) + end;
      c.parameters.push_back({name, engine::AnimatorParameterType::Trigger, false, 0});
      c.states.push_back({name, nullptr, 1});
      c.transitions.push_back(
          {"*", name, {{name, engine::AnimatorConditionMode::If, 0}}, false, 1});
    }
  }
  return c;
}

class MenuRig : public testing_support::Headless {
 protected:
  MenuRig() { recorder = &triggerRecorder(rt().assets()); }

  template <class M>
  M& menu(const std::string& name,
          Tamsel::UI::TransitionTypes transition = Tamsel::UI::TransitionTypes::Default) {
    auto& o = object(name);
    auto& a = o.addComponent<engine::Animator>();
    a.controller = recorder;
    a.unscaledTime = true;
    auto& m = o.addComponent<M>();
    m._animator = &a;
    m.defaultTransition = transition;
    return m;
  }

  // The triggers each panel received since the last call (one transition per frame).
  std::set<std::string> triggers(Tamsel::UI::Menu& m) {
    std::set<std::string> seen;
    engine::Animator& a = *m.Animator();
    for (int i = 0; i < 4; ++i) {
      step();
      if (a.currentState() != "idle") seen.insert(a.currentState());
      a.Play("idle");
    }
    return seen;
  }
  engine::AnimatorController* recorder = nullptr;
};

}  // namespace ui_test
