/*
 * Runs coroutines owned by a component and checks in which frame each wait lets them go on. Runner
 * writes to its own log after each wait, so the log shows how far a routine got. The tests start
 * one, move time with advance() or step(), end it or let it finish, and check the runtime's count
 * of routines that remain.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "tests/support/Headless.h"

#include <vector>

namespace {

using testing_support::Headless;

class Runner : public engine::Component {
 public:
  std::vector<std::string> log;

  engine::Routine timed() {
    log.push_back("begin");
    co_await engine::WaitSeconds{0.5f};
    log.push_back("half");
    co_await engine::NextFrame{};
    log.push_back("frame");
    co_await inner();
    log.push_back("after inner");
  }
  engine::Routine inner() {
    co_await engine::NextPhysicsStep{};
    log.push_back("step");
  }
  engine::Routine realTime() {
    co_await engine::WaitRealSeconds{0.25f};
    log.push_back("real");
  }
  // Does not finish by itself, so a count of zero means that something else ended it.
  engine::Routine forever() {
    for (;;) {
      co_await engine::NextFrame{};
      log.push_back("tick");
    }
  }
};

class Routines : public Headless {
 public:
  Routines() { engine::registry().type<Runner, engine::Component>("Test.Runner"); }
};

TEST_F(Routines, WaitsResumeInTheirPhase) {
  auto& r = add<Runner>("r");
  r.startRoutine(r.timed());
  EXPECT_EQ(r.log, (std::vector<std::string>{"begin"}))
      << "a routine runs at once to its first wait";
  advance(0.45f);
  EXPECT_EQ(r.log.size(), 1u);
  // The frame that passes 0.5 s depends on frame time and rounding, so it steps until the entry
  // comes; the limit keeps a broken wait from looping for good.
  for (int i = 0; i < 10 && r.log.size() < 2; ++i)
    step();
  EXPECT_EQ(r.log, (std::vector<std::string>{"begin", "half"}));
  step();
  EXPECT_EQ(r.log, (std::vector<std::string>{"begin", "half", "frame"}));
  // inner() began waiting in the last frame. Its physics step resumes it, and its end resumes
  // timed() within the same frame.
  step();
  EXPECT_EQ(r.log, (std::vector<std::string>{"begin", "half", "frame", "step", "after inner"}));
  EXPECT_EQ(rt().routines().count(), 0u);
}

TEST_F(Routines, ScaledWaitsFreezeAtTimeScaleZeroButRealWaitsDoNot) {
  auto& r = add<Runner>("r");
  rt().time().timeScale = 0;
  r.startRoutine(r.timed());
  r.startRoutine(r.realTime());
  // Scaled time stands still, so timed() stays in its first wait, while the 0.25 s real wait ends.
  advance(1.f);
  EXPECT_EQ(r.log, (std::vector<std::string>{"begin", "real"}));
}

TEST_F(Routines, RoutinesEndWithTheirOwner) {
  struct Case {
    const char* name;
    std::function<void(Headless&, Runner&, engine::RoutineId)> end;
  };
  const std::vector<Case> cases = {
      {"stopped by id", [](Headless&, Runner& r, engine::RoutineId id) { r.stopRoutine(id); }},
      {"all stopped", [](Headless&, Runner& r, engine::RoutineId) { r.stopAllRoutines(); }},
      {"owner deactivated",
       [](Headless&, Runner& r, engine::RoutineId) { r.sceneObject().setActive(false); }},
      {"parent deactivated",
       [](Headless&, Runner& r, engine::RoutineId) {
         r.transform().parent()->sceneObject().setActive(false);
       }},
      {"owner destroyed",
       [](Headless& t, Runner& r, engine::RoutineId) { t.rt().destroy(&r.sceneObject()); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto& parent = object("parent");
    auto& r = object("r", &parent.transform()).addComponent<Runner>();
    engine::Ref<Runner> alive(&r);
    engine::RoutineId id = r.startRoutine(r.forever());
    step();
    ASSERT_EQ(r.log.size(), 1u);
    k.end(*this, r, id);
    step(3);
    EXPECT_EQ(rt().routines().count(), 0u);
    // In the last case the runner is gone; otherwise its log still holds the one tick from before
    // the end.
    if (alive) {
      EXPECT_EQ(alive->log.size(), 1u);
    }
    rt().destroy(&parent);
    step();
  }
}

TEST_F(Routines, DisablingTheComponentAloneKeepsItsRoutines) {
  auto& r = add<Runner>("r");
  r.startRoutine(r.forever());
  r.setEnabled(false);
  step(2);
  EXPECT_EQ(r.log.size(), 2u);
}

TEST_F(Routines, AnInactiveOwnerCannotStartOne) {
  auto& r = add<Runner>("r");
  r.sceneObject().setActive(false);
  EXPECT_EQ(r.startRoutine(r.forever()), 0u);
  EXPECT_EQ(rt().routines().count(), 0u);
}

}  // namespace
