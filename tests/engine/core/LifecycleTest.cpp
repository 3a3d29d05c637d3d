/*
 * Runs components in a headless runtime and compares the exact order of the callbacks they get.
 * Probe writes each callback to one shared log; a test changes objects, steps frames, then takes
 * the log and compares it. Changes to activity or enabling call back at once, while starts,
 * updates and the end of an object passed to destroy() wait for a step. Later tests check live
 * lists, per-frame order and the walk over loaded scenes.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "tests/support/Headless.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::Headless;

// Outlives each test, so the fixture clears it; entries left by an earlier test would spoil the
// next comparison.
std::vector<std::string> g_log;

// Records every lifecycle callback as "<object>.<callback>".
class Probe : public engine::Component {
 public:
  std::string tag() const { return sceneObject().name(); }
  void onCreate() override { g_log.push_back(tag() + ".create"); }
  void onEnable() override { g_log.push_back(tag() + ".enable"); }
  void onStart() override { g_log.push_back(tag() + ".start"); }
  void onUpdate() override {
    g_log.push_back(tag() + ".update");
    // Runs after the entry is logged, so p.update stands before whatever the action causes.
    // Calling an empty std::function would throw, hence the test.
    if (onUpdateDo) onUpdateDo(*this);
  }
  void onDisable() override { g_log.push_back(tag() + ".disable"); }
  void onDestroy() override { g_log.push_back(tag() + ".destroy"); }
  std::function<void(Probe&)> onUpdateDo;
};

class Lifecycle : public Headless {
 protected:
  Lifecycle() {
    engine::registry().type<Probe, engine::Component>("Test.Probe");
    g_log.clear();
  }
  // The exchange leaves an empty log behind, so each call returns only the entries since the last
  // one; set-up code calls it just to drop them.
  std::vector<std::string> take() { return std::exchange(g_log, {}); }
};

using Log = std::vector<std::string>;

TEST_F(Lifecycle, CallbackOrderAcrossTheLifeOfAnObject) {
  struct Case {
    const char* name;
    std::function<void(Lifecycle&, engine::SceneObject& parent, engine::SceneObject& child)> act;
    Log expected;
  };
  const std::vector<Case> cases = {
      {"deactivating a parent disables its children",
       [](Lifecycle&, auto& p, auto&) { p.setActive(false); },
       {"p.disable", "c.disable"}},
      {"reactivating enables again without a second create or start",
       [](Lifecycle& t, auto& p, auto&) {
         // Both calls take effect at once; the step adds only the updates. No start appears, since
         // both probes started in the set-up frame.
         p.setActive(false);
         p.setActive(true);
         t.step();
       },
       {"p.disable", "c.disable", "p.enable", "c.enable", "p.update", "c.update"}},
      {"disabling a component calls only its disable",
       [](Lifecycle&, auto& p, auto&) { p.template getComponent<Probe>()->setEnabled(false); },
       {"p.disable"}},
      {"destroying is deferred to the end of the frame",
       [](Lifecycle& t, auto& p, auto&) {
         // The mark is set at once but the callbacks wait for the step. Neither probe updates in
         // that frame, and the parent is finished with before the child's disable.
         t.rt().destroy(&p);
         EXPECT_TRUE(p.isDestroyed());
         t.step();
       },
       {"p.disable", "p.destroy", "c.disable", "c.destroy"}},
      {"an object destroyed during an update gets no more updates",
       [](Lifecycle& t, auto& p, auto& c) {
         // p updates first, so c is already marked when its turn would come: no c.update, and its
         // disable and destroy follow in the same frame.
         p.template getComponent<Probe>()->onUpdateDo = [&](Probe&) { t.rt().destroy(&c); };
         t.step();
       },
       {"p.update", "c.disable", "c.destroy"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto& p = object("p");
    p.addComponent<Probe>();
    // One case destroys p, after which the plain reference would dangle; this one turns empty and
    // tells whether clean-up is still needed.
    engine::Ref<engine::SceneObject> alive(&p);
    auto& c = object("c", &p.transform());
    c.addComponent<Probe>();
    step();
    take();
    k.act(*this, p, c);
    EXPECT_EQ(take(), k.expected);
    // Destroyed before the step, p gets no further update, so an onUpdateDo that refers to act's
    // parameters does not run again.
    if (alive) rt().destroy(alive.get());
    step();
    take();
  }
}

TEST_F(Lifecycle, StartRunsAfterEveryObjectOfTheSceneWasCreated) {
  auto& a = object("a");
  a.addComponent<Probe>();
  auto& b = object("b");
  b.addComponent<Probe>();
  // No step has run yet: adding a component to an active object creates and enables it on the
  // spot.
  EXPECT_EQ(take(), (Log{"a.create", "a.enable", "b.create", "b.enable"}));
  step();
  EXPECT_EQ(take(), (Log{"a.start", "b.start", "a.update", "b.update"}));
}

TEST_F(Lifecycle, WhatLeavesBeforeItsStartStartsOnceWhenBackAndNeverWhenDestroyed) {
  auto& back = object("back");
  auto& gone = object("gone");
  gone.addComponent<Probe>();
  // Created and enabled by the add, then off and on again before any frame; still only one
  // back.start may follow.
  back.addComponent<Probe>().setEnabled(false);
  back.getComponent<Probe>()->setEnabled(true);
  // gone leaves before its first frame: no start or update, but disable and destroy still answer
  // the enable and create it had.
  rt().destroy(&gone);
  take();
  step();
  EXPECT_EQ(take(), (Log{"back.start", "back.update", "gone.disable", "gone.destroy"}));
}

TEST_F(Lifecycle, AnInactiveObjectIsCreatedOnlyWhenFirstActivated) {
  auto& o = object("o");
  // Deactivated before the add; the other way round, the add would run create and enable at once.
  o.setActive(false);
  o.addComponent<Probe>();
  step();
  EXPECT_TRUE(take().empty());
  o.setActive(true);
  step();
  EXPECT_EQ(take(), (Log{"o.create", "o.enable", "o.start", "o.update"}));
}

TEST_F(Lifecycle, ADisabledComponentIsCreatedButNotEnabledOrStarted) {
  auto& o = object("o");
  o.setActive(false);
  // Disabled while the object is inactive, before any callback. Activation then runs create alone;
  // enable and start wait until the component is enabled too.
  o.addComponent<Probe>().setEnabled(false);
  o.setActive(true);
  step();
  EXPECT_EQ(take(), (Log{"o.create"}));
  o.getComponent<Probe>()->setEnabled(true);
  step();
  EXPECT_EQ(take(), (Log{"o.enable", "o.start", "o.update"}));
}

TEST_F(Lifecycle, ReferencesReadEmptyOnceDestroyed) {
  auto& o = object("o");
  engine::Ref<engine::SceneObject> ref(&o);
  engine::Ref<Probe> probe(&o.addComponent<Probe>());
  EXPECT_TRUE(ref);
  rt().destroy(&o);
  // Empty from the call to destroy on, not just after the frame has finished; the component's
  // reference empties with its object's.
  EXPECT_FALSE(ref);
  EXPECT_FALSE(probe);
  step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine::Object::find(ref.id()), nullptr);
}

class Marker : public engine::Component {};
class SpecialProbe : public Probe {};

// Live lists and counts per class follow components of that class (subclasses included) and of
// no other, also for a class first asked about after its components went live.
TEST_F(Lifecycle, LiveListsAndCountsFollowTheirClassAlone) {
  engine::registry().type<Marker, engine::Component>("Test.Marker");
  engine::registry().type<SpecialProbe, Probe>("Test.SpecialProbe");
  auto& plain = object("plain").addComponent<Probe>();
  auto& special = object("special").addComponent<SpecialProbe>();
  auto& marker = object("marker").addComponent<Marker>();
  EXPECT_EQ(rt().findAll<Probe>(), (std::vector<Probe*>{&plain, &special}));
  const std::uint64_t probes = rt().liveVersionOf<Probe>();
  marker.setEnabled(false);
  EXPECT_EQ(rt().liveVersionOf<Probe>(), probes) << "another class";
  // First asked now: components of this class have gone live and dormant before.
  const std::uint64_t specials = rt().liveVersionOf<SpecialProbe>();
  const std::uint64_t markers = rt().liveVersionOf<Marker>();
  special.sceneObject().setActive(false);
  EXPECT_NE(rt().liveVersionOf<Probe>(), probes) << "a subclass counts for its base";
  EXPECT_NE(rt().liveVersionOf<SpecialProbe>(), specials);
  EXPECT_EQ(rt().liveVersionOf<Marker>(), markers);
  EXPECT_EQ(rt().findAll<Probe>(), (std::vector<Probe*>{&plain}));
  EXPECT_TRUE(rt().findAll<SpecialProbe>().empty());
  marker.setEnabled(true);
  EXPECT_NE(rt().liveVersionOf<Marker>(), markers);
  EXPECT_EQ(rt().findAll<Marker>(), (std::vector<Marker*>{&marker}));
  // A kept list stays in the order components went live.
  special.sceneObject().setActive(true);
  // The list is plain, special here; taking plain out and back puts it behind special.
  plain.setEnabled(false);
  plain.setEnabled(true);
  EXPECT_EQ(rt().findAll<Probe>(), (std::vector<Probe*>{&special, &plain}));
  EXPECT_EQ(rt().findAll<SpecialProbe>(), (std::vector<SpecialProbe*>{&special}));
}

// Logs only the per-frame callbacks its `calls` names ("physics", "update", "late").
class FrameProbe : public engine::Component {
 public:
  // Matched as a substring, so "physics late" lets both through.
  std::string calls;
  void log(const char* call) {
    if (calls.find(call) != std::string::npos) g_log.push_back(sceneObject().name() + "." + call);
  }
};
class PhysicsAndLate : public FrameProbe {
 public:
  void onPhysicsUpdate() override { log("physics"); }
  void onLateUpdate() override { log("late"); }
};
class UpdateOnly : public FrameProbe {
 public:
  void onUpdate() override { log("update"); }
};

// Each per-frame callback runs on the components whose class has it, in the order they went
// live: one without a callback still gets its others, also after going dormant and live again
// (which puts it last).
TEST_F(Lifecycle, PerFrameCallbacksRunInTheOrderComponentsWentLive) {
  auto& a = object("a").addComponent<PhysicsAndLate>();
  a.calls = "physics late";
  auto& b = object("b").addComponent<UpdateOnly>();
  b.calls = "update";
  auto& c = object("c").addComponent<PhysicsAndLate>();
  c.calls = "physics late";
  step();
  EXPECT_EQ(take(), (Log{"a.physics", "c.physics", "b.update", "a.late", "c.late"}));
  a.setEnabled(false);
  b.setEnabled(false);
  step();
  EXPECT_EQ(take(), (Log{"c.physics", "c.late"}));
  // c stayed live, so a now comes behind it in both the physics and late phases.
  a.setEnabled(true);
  b.setEnabled(true);
  step(2);
  EXPECT_EQ(take(), (Log{"c.physics", "a.physics", "b.update", "c.late", "a.late", "c.physics",
                         "a.physics", "b.update", "c.late", "a.late"}));
}

// Calls `onGone` from its destroy callback.
class Watcher : public engine::Component {
 public:
  std::function<void()> onGone;
  void onDestroy() override { onGone(); }
};

// The walk over the loaded scenes sees what loadedScenes() lists: load order, the persistent
// scene last, and not a scene whose unloading is under way (its destroy callbacks look).
TEST_F(Lifecycle, LoadedScenesAreWalkedInOrderWithoutOneOnItsWayOut) {
  const auto walked = [&] {
    std::vector<engine::Scene*> out;
    rt().forEachLoadedScene([&](engine::Scene& s) { out.push_back(&s); });
    return out;
  };
  engine::Scene& first = rt().scenes().create("First");
  engine::Scene& second = rt().scenes().create("Second");
  const std::vector<engine::Scene*> all{&first, &second, &rt().persistentScene()};
  EXPECT_EQ(walked(), all);
  EXPECT_EQ(rt().loadedScenes(), all);

  std::vector<engine::Scene*> duringUnload;
  engine::registry().type<Watcher, engine::Component>("Test.Watcher");
  engine::SceneObject& watched = first.createObject("watched");
  watched.addComponent<Watcher>().onGone = [&] { duringUnload = walked(); };
  // Unloading runs the destroy callbacks before it returns; no step is needed for duringUnload to
  // be filled.
  rt().scenes().unload(first);
  EXPECT_EQ(duringUnload, (std::vector<engine::Scene*>{&second, &rt().persistentScene()}));
  EXPECT_EQ(walked(), duringUnload);
}

}  // namespace
