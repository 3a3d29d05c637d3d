// The animator: tracks applied to the transform and to "alpha" / "color" fields, events at clip
// times, the state graph on its parameters, scaled and real time, and the controller check.
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "tests/support/Headless.h"

#include <functional>

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorParameterType;
using engine::Color;
using engine::Vec3;

// A stand-in for an interface component: a registered alpha and colour, and operations that
// clip events call.
class Swatch : public engine::Component {
 public:
  // Starts at 1, so an opacity track that writes 0 is told apart from one that writes nothing.
  float alpha = 1;
  Color color;
  // Log of the operations in call order; the tests compare it whole, so a missing, doubled or
  // misplaced event shows up.
  std::vector<std::string> calls;
  // The animator that Halt switches off. rig() sets it; a swatch added by hand has none, and its
  // Halt would only log.
  engine::Ref<Animator> haltTarget;

  void Ping() { calls.push_back("Ping"); }
  void Say(const std::string& text) { calls.push_back("Say " + text); }
  // std::to_string writes a float with six decimals, so 2 is logged as "2.000000".
  void Amount(float value) { calls.push_back("Amount " + std::to_string(value)); }
  // Disables the animator from inside one of its own event calls, which is how the tests reach the
  // case of an animator stopped in the middle of a step.
  void Halt() {
    calls.push_back("Halt");
    if (haltTarget) haltTarget->setEnabled(false);
  }
};

// Fixture for animators driven frame by frame. A test fills a clip, wraps it in a controller, puts
// that on an object with rig() and then calls step(), each frame of which lasts a quarter of a
// second.
class Animation : public testing_support::HeadlessWithContent {
 public:
  // The types are registered here, before a test body runs, because content loading and clip
  // events find classes, fields and operations by their registered names. A quarter second is
  // exact in binary, so sums of frames carry no rounding and times can be compared with EXPECT_EQ.
  Animation() {
    engine::registerAnimationTypes(engine::registry());
    engine::registry()
        .type<Swatch, engine::Component>("Test.Swatch")
        .field<&Swatch::alpha>("alpha")
        .field<&Swatch::color>("color")
        .operation<&Swatch::Ping>("Ping")
        .operation<&Swatch::Say>("Say")
        .operation<&Swatch::Amount>("Amount")
        .operation<&Swatch::Halt>("Halt");
    // Adds the system only when the runtime has none yet, so that animators are not advanced by
    // two of them in a frame.
    if (!rt().subsystem<engine::AnimationSystem>()) {
      rt().addSubsystem(std::make_unique<engine::AnimationSystem>(rt()));
    }
    frameTime = 0.25f;
  }

  // A test may call this more than once and use the results side by side, as the graph test does
  // with its clips a and b, although both are created under the same name.
  AnimationClip& clip(float duration, bool loop = false) {
    auto& c = rt().assets().create<AnimationClip>("clip");
    c.duration = duration;
    c.loop = loop;
    return c;
  }
  // A controller with one state playing `c`.
  AnimatorController& playing(AnimationClip& c) {
    auto& ctrl = rt().assets().create<AnimatorController>("single");
    ctrl.states.push_back({"Play", &c, 1});
    return ctrl;
  }
  struct Rig {
    Swatch& swatch;
    Animator& animator;
  };
  // Builds an object with a swatch and an animator. The controller is assigned before the first
  // frame, so the first step() already enters its default state and plays 0.25 s of it. The
  // members of the result are references, so the names bound from it act on the live components.
  Rig rig(AnimatorController& ctrl, const std::string& name = "rig") {
    engine::SceneObject& o = object(name);
    Swatch& s = o.addComponent<Swatch>();
    Animator& a = o.addComponent<Animator>();
    a.controller = &ctrl;
    s.haltTarget = &a;
    return {s, a};
  }
};

TEST_F(Animation, TracksInterpolateBetweenKeysAndHoldOutsideThem) {
  AnimationClip& c = clip(1);
  c.position = {{0, {0, 0, 0}}, {1, {4, 0, 0}}};
  // The tracks deliberately cover different spans. At 0.25 s the scale is half way to its last
  // key, 1.5, while the position has gone a quarter of its way, 1 of 4. From 0.5 s on the scale
  // holds 2.
  c.scale = {{0, {1, 1, 1}}, {0.5f, {2, 2, 2}}};
  c.opacity = {{0.5f, 0}, {1, 1}};
  c.color = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}};
  auto [swatch, animator] = rig(playing(c));

  step();  // 0.25 s into the clip
  EXPECT_EQ(animator.transform().localPosition(), (Vec3{1, 0, 0}));
  EXPECT_EQ(animator.transform().localScale(), (Vec3{1.5f, 1.5f, 1.5f}));
  EXPECT_EQ(swatch.alpha, 0.f);  // before the first opacity key
  EXPECT_EQ(swatch.color, (Color{0.75f, 0, 0.25f, 1}));

  step(5);  // past the end of a clip that does not loop
  EXPECT_EQ(animator.transform().localPosition(), (Vec3{4, 0, 0}));
  EXPECT_EQ(animator.transform().localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(swatch.alpha, 1.f);
  EXPECT_EQ(swatch.color, (Color{0, 0, 1, 1}));

  // The state time runs on past the end of a clip that does not loop, here to 6 x 0.25 = 1.5 s.
  // Turning looping on and advancing by nothing therefore samples the clip at 0.5 s, where x is 2.
  c.loop = true;  // 1.5 s wraps to 0.5
  animator.advance(0);
  EXPECT_EQ(animator.transform().localPosition(), (Vec3{2, 0, 0}));
}

// A clip held at its end moves nothing, so what follows poses (physics, layout) sees no change;
// a pose or field changed from elsewhere is still set back, and the clip played again starts over.
TEST_F(Animation, AClipHeldAtItsEndLeavesThePoseUntouched) {
  AnimationClip& c = clip(1);
  c.position = {{0, {0, 0, 0}}, {1, {4, 0, 0}}};
  c.scale = {{0, {1, 1, 1}}, {1, {2, 2, 2}}};
  c.opacity = {{0, 0}, {1, 1}};
  auto [swatch, animator] = rig(playing(c));
  engine::Transform& pose = animator.transform();
  step(6);
  // Taken at 1.5 s, half a second after the clip's end, so that the frame which wrote the last
  // pose is already over. An equal version two frames later shows that the transform was not
  // written again, not merely that it was given the same values.
  const std::uint32_t held = pose.poseVersion();
  step(2);
  EXPECT_EQ(pose.poseVersion(), held);
  // Both an outside pose change and an outside field change must be noticed while the clip is
  // held, so skipping writes at the end cannot rest on the time alone.
  pose.setLocalScale({3, 3, 3});
  swatch.alpha = 0.5f;
  step();
  EXPECT_EQ(pose.localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(pose.localPosition(), (Vec3{4, 0, 0}));
  EXPECT_EQ(swatch.alpha, 1.f);

  // Play on the state that is already current restarts it: one frame later the clip is at 0.25 s,
  // so x is 1 and alpha 0.25 instead of the end values.
  ASSERT_TRUE(animator.Play("Play"));
  step();
  EXPECT_EQ(pose.localPosition(), (Vec3{1, 0, 0}));
  EXPECT_EQ(swatch.alpha, 0.25f);
}

TEST_F(Animation, EventsFireOnceWhenTheClipPassesThem) {
  AnimationClip& c = clip(1);
  // The events sit at the start, inside and at the very end of the clip, since both borders have
  // to count as passed. Two further frames after the end at 1 s must not fire any of them again.
  c.events = {
      {0, "Ping", {}}, {0.5f, "Say", engine::Value("half")}, {1, "Amount", engine::Value(2)}};
  auto [swatch, animator] = rig(playing(c));
  step(6);
  // The int constant feeds the float operation; the event at the very end fires too.
  EXPECT_EQ(swatch.calls, (std::vector<std::string>{"Ping", "Say half", "Amount 2.000000"}));
}

// A clip without length is at its end from the start: entered again, it fires its events again.
TEST_F(Animation, AClipWithoutLengthFiresItsEventsAtEachEntry) {
  AnimationClip& c = clip(0);
  c.events = {{0, "Ping", {}}};
  auto [swatch, animator] = rig(playing(c));
  step(3);
  // Time goes on for three frames, yet the event at 0 fires just once per entry; without that rule
  // a clip of length 0 would fire it each frame.
  EXPECT_EQ(swatch.calls.size(), 1u);
  animator.Play("Play");
  step(3);
  EXPECT_EQ(swatch.calls.size(), 2u);
}

TEST_F(Animation, LoopingClipsFireEveryLoopAlsoWhenOneStepSpansSeveral) {
  AnimationClip& c = clip(1, true);
  c.events = {{0, "Ping", {}}, {0.5f, "Say", engine::Value("x")}};
  auto [swatch, animator] = rig(playing(c));
  step(8);  // 0 .. 2 s: the event at 0 of each loop coincides with the end of the one before
  EXPECT_EQ(swatch.calls, (std::vector<std::string>{"Ping", "Say x", "Ping", "Say x", "Ping"}));
  swatch.calls.clear();
  // The Ping at 2 s was fired by the step that ended there, so this one starts after it. It passes
  // 2.5, 3, 3.5, 4, 4.5 and 5 s, and the Ping at 5 s is included: a step excludes its start and
  // includes its end.
  animator.advance(3);  // 2 .. 5 s in one step
  EXPECT_EQ(swatch.calls,
            (std::vector<std::string>{"Say x", "Ping", "Say x", "Ping", "Say x", "Ping"}));
}

TEST_F(Animation, EventsReachEveryComponentAndStopWhenTheAnimatorIsDisabled) {
  AnimationClip& c = clip(1);
  // All three times lie within the first 0.25 s frame, so the disabling happens while later events
  // of that same step are still due.
  c.events = {{0.1f, "Ping", {}}, {0.2f, "Halt", {}}, {0.2f, "Ping", {}}};
  auto [swatch, animator] = rig(playing(c));
  Swatch& second = animator.sceneObject().addComponent<Swatch>();
  step();
  // Halt on the first swatch disables the animator: the second swatch gets no Halt, and the
  // later Ping at the same time is void.
  EXPECT_EQ(swatch.calls, (std::vector<std::string>{"Ping", "Halt"}));
  // The second swatch got the first Ping, because an event goes to each component that has the
  // operation. Halt reached the first swatch before it and stopped the rest.
  EXPECT_EQ(second.calls, (std::vector<std::string>{"Ping"}));
  step(4);
  // The step in which the animator was disabled still counts in full; the four frames after it add
  // nothing.
  EXPECT_EQ(animator.stateTime(), 0.25);
}

// Walks one animator through a graph of four states. The order of the steps matters: each part
// starts from the state and the parameter values that the part before left behind.
TEST_F(Animation, TheGraphFollowsBoolsTriggersFloatsAndExitTimes) {
  AnimationClip& a = clip(1, true);
  AnimationClip& b = clip(0.5f);
  auto& ctrl = rt().assets().create<AnimatorController>("graph");
  ctrl.parameters = {{"Open", AnimatorParameterType::Bool, false, 0},
                     {"Go", AnimatorParameterType::Trigger, false, 0},
                     {"Speed", AnimatorParameterType::Float, false, 0},
                     {"Reset", AnimatorParameterType::Trigger, false, 0}};
  ctrl.states = {{"Idle", nullptr, 1}, {"A", &a, 1}, {"B", &b, 1}, {"C", nullptr, 1}};
  using M = AnimatorConditionMode;
  // Each row gives the source, the target, the conditions, whether an exit time applies, and that
  // exit time in clip lengths. Several conditions must hold together, and "*" as the source stands
  // for any state.
  ctrl.transitions = {{"Idle", "A", {{"Open", M::If, 0}}, false, 1},
                      {"A", "B", {{"Go", M::If, 0}}, false, 1},
                      {"B", "C", {}, true, 1},
                      {"C", "A", {{"Speed", M::Greater, 2}}, false, 1},
                      {"C", "Idle", {{"Speed", M::Less, -2}, {"Open", M::IfNot, 0}}, false, 1},
                      {"*", "Idle", {{"Reset", M::If, 0}}, false, 1}};
  // The message is built only when the assertion fails, so the index is not applied to an empty
  // list.
  ASSERT_TRUE(ctrl.problems().empty()) << ctrl.problems()[0];
  auto [swatch, animator] = rig(ctrl);

  // Set before the first frame, and both transitions open: one transition per frame.
  animator.SetBool("Open", true);
  // Go is tested only by the transition from A, so it has to survive the first frame, which goes
  // from Idle to A, to be taken in the second.
  animator.SetTrigger("Go");
  step();
  EXPECT_EQ(animator.currentState(), "A");
  step();
  EXPECT_EQ(animator.currentState(), "B");
  // Open plays no part in leaving A, so only a leftover Go could move the animator on to B here.
  animator.Play("A");
  step();
  EXPECT_EQ(animator.currentState(), "A") << "the trigger was consumed";

  animator.SetTrigger("Go");
  step();  // B entered and played 0.25 s of its 0.5
  EXPECT_EQ(animator.currentState(), "B");
  // This frame brings B to 0.5 s, its full length. The transitions are looked at before the time
  // advances, so the exit is taken one frame later.
  step();
  EXPECT_EQ(animator.currentState(), "B");
  step();  // its clip has ended: the exit-time transition
  EXPECT_EQ(animator.currentState(), "C");

  // -5 satisfies the Less -2 condition, but the transition to Idle also needs Open to be false.
  animator.SetFloat("Speed", -5);
  step();
  EXPECT_EQ(animator.currentState(), "C") << "Open is still true";
  animator.SetBool("Open", false);
  step();
  EXPECT_EQ(animator.currentState(), "Idle");

  // Reset stays pending while the animator is in Idle, because its only transition leads to Idle.
  // Once Open has moved the animator to A, the next frame takes Reset and brings it back.
  animator.SetTrigger("Reset");  // any state, but never into itself
  step(3);
  EXPECT_EQ(animator.currentState(), "Idle");
  animator.SetBool("Open", true);
  step();
  EXPECT_EQ(animator.currentState(), "A");
  step();
  EXPECT_EQ(animator.currentState(), "Idle") << "the trigger waited until it could be taken";
}

// An animator whose graph found nothing to take stops searching until something it tests
// changes; each case changes one such thing after idle frames and expects the transition.
TEST_F(Animation, AnIdleGraphStillTakesTransitionsWhenWhatTheyTestChanges) {
  using M = AnimatorConditionMode;
  struct Case {
    const char* change;
    std::function<void(Animator&, AnimatorController&)> act;
    const char* state;  // after the change and two frames
  };
  const std::vector<Case> cases = {
      {"a bool set while disabled",
       [](Animator& a, AnimatorController&) {
         a.setEnabled(false);
         a.SetBool("Open", true);
         a.setEnabled(true);
       },
       "A"},
      {"a trigger", [](Animator& a, AnimatorController&) { a.SetTrigger("Go"); }, "B"},
      {"a trigger reset before a frame saw it",
       [](Animator& a, AnimatorController&) {
         // Set and reset both happen between two frames. Waking the search is harmless here, but
         // the trigger must no longer be seen as set.
         a.SetTrigger("Go");
         a.ResetTrigger("Go");
       },
       "Idle"},
      {"a float", [](Animator& a, AnimatorController&) { a.SetFloat("Level", 2); }, "A"},
      {"a transition added and linked",
       [](Animator&, AnimatorController& ctrl) {
         ctrl.transitions.push_back({"Idle", "B", {{"Open", M::IfNot, 0}}, false, 1});
         // The animator follows the linked form of the graph, so an edit of the transitions counts
         // only after relinking. Open is false in this case, so the new IfNot transition to B is
         // open at once.
         ctrl.relink();
       },
       "B"},
      {"another controller",
       [this](Animator& a, AnimatorController& ctrl) {
         auto& other = rt().assets().create<AnimatorController>("other");
         other.parameters = ctrl.parameters;
         other.states = {{"Elsewhere", nullptr, 1}};
         // No default state is named, so the new controller starts in its first and only state.
         a.controller = &other;
       },
       "Elsewhere"},
  };
  for (const Case& c : cases) {
    // Each case gets its own controller, so the edits of one case do not reach the animators of
    // earlier ones, which remain in the runtime.
    auto& ctrl = rt().assets().create<AnimatorController>("idle");
    ctrl.parameters = {{"Open", AnimatorParameterType::Bool, false, 0},
                       {"Go", AnimatorParameterType::Trigger, false, 0},
                       {"Level", AnimatorParameterType::Float, false, 0}};
    ctrl.states = {{"Idle", nullptr, 1}, {"A", nullptr, 1}, {"B", nullptr, 1}};
    ctrl.transitions = {{"Idle", "A", {{"Open", M::If, 0}}, false, 1},
                        {"Idle", "B", {{"Go", M::If, 0}}, false, 1},
                        {"*", "A", {{"Level", M::Greater, 1}}, false, 1}};
    Animator& animator = rig(ctrl, c.change).animator;
    // Four frames give the search time to come to rest; without them the change might be picked up
    // by a search that had not stopped yet.
    step(4);
    ASSERT_EQ(animator.currentState(), "Idle") << c.change;
    c.act(animator, ctrl);
    step(2);
    EXPECT_EQ(animator.currentState(), c.state) << c.change;
  }
}

// Time alone takes an exit-time transition however long the state has stood still otherwise,
// also one after a finished clip; a state played again waits its exit time anew.
TEST_F(Animation, ExitTimesComeDueWhileNothingElseChanges) {
  AnimationClip& c = clip(0.5f);
  auto& ctrl = rt().assets().create<AnimatorController>("late");
  ctrl.states = {{"Show", &c, 1}, {"Gone", nullptr, 1}};
  ctrl.transitions = {{"Show", "Gone", {}, true, 4}};  // 2 s: 1.5 s after the clip's end
  Animator& animator = rig(ctrl).animator;
  // Eight frames bring the state to exactly 2 s. As transitions are tested before time advances,
  // the ninth frame is the first to find the exit time reached.
  step(8);
  EXPECT_EQ(animator.currentState(), "Show");
  step();
  EXPECT_EQ(animator.currentState(), "Gone");
  // Restarting sets the state time back to 0, so the same eight frames pass before the exit is due
  // again.
  animator.Play("Show");
  step(8);
  EXPECT_EQ(animator.currentState(), "Show");
  step();
  EXPECT_EQ(animator.currentState(), "Gone");
}

TEST_F(Animation, UnknownOrMistypedParametersChangeNothing) {
  AnimationClip& c = clip(1);
  auto& ctrl = playing(c);
  ctrl.parameters = {{"Open", AnimatorParameterType::Bool, true, 0},
                     {"Go", AnimatorParameterType::Trigger, false, 0}};
  auto [swatch, animator] = rig(ctrl);
  EXPECT_TRUE(animator.GetBool("Open")) << "the controller's default";
  // Each setter is given a parameter of another type or one that does not exist. Open must stay
  // true after SetFloat, and SetBool must not create Missing.
  animator.SetBool("Go", true);
  animator.SetFloat("Open", 3);
  animator.SetBool("Missing", true);
  EXPECT_TRUE(animator.GetBool("Open"));
  EXPECT_FALSE(animator.GetBool("Missing"));
  EXPECT_FALSE(animator.HasParameter("Missing"));
  EXPECT_FALSE(animator.Play("Missing"));

  // An animator without a controller accepts calls and frames, and reports an empty state name.
  Animator& bare = object("bare").addComponent<Animator>();
  bare.SetTrigger("Open");
  step();
  EXPECT_EQ(bare.currentState(), "");
}

TEST_F(Animation, AnimatorsOnRealTimeRunWhileTheGameIsFrozen) {
  AnimationClip& c = clip(10);
  auto& ctrl = playing(c);
  // Both animators share a controller and a clip, yet each keeps its own state time; otherwise the
  // frozen one could not stay at 0.
  Animator& scaled = rig(ctrl, "scaled").animator;
  Animator& real = rig(ctrl, "real").animator;
  real.unscaledTime = true;
  real.speed = 2;
  rt().time().timeScale = 0;
  step(4);
  EXPECT_EQ(scaled.stateTime(), 0);
  // Four frames of 0.25 s at double speed make 2 s, well within the 10 s clip.
  EXPECT_EQ(real.stateTime(), 2.0);
}

TEST_F(Animation, ControllerMistakesAreNamedAndTheirTransitionsLeftOut) {
  using M = AnimatorConditionMode;
  // Each case holds one faulty transition and a part of the message that has to name its mistake.
  // A trigger fits only If, a bool does not fit Greater, and a float does not fit If.
  struct Case {
    engine::AnimatorTransition transition;
    const char* problem;
  };
  const std::vector<Case> cases = {
      {{"Nowhere", "A", {{"On", M::If, 0}}, false, 1}, "no state 'Nowhere'"},
      {{"A", "Nowhere", {{"On", M::If, 0}}, false, 1}, "no state 'Nowhere'"},
      {{"A", "B", {{"Missing", M::If, 0}}, false, 1}, "no parameter 'Missing'"},
      {{"A", "B", {{"On", M::Greater, 0}}, false, 1}, "does not fit its type"},
      {{"A", "B", {{"Level", M::If, 0}}, false, 1}, "does not fit its type"},
      {{"A", "B", {{"Fire", M::IfNot, 0}}, false, 1}, "does not fit its type"},
      {{"A", "B", {}, false, 1}, "neither a condition nor an exit time"},
  };
  for (const Case& c : cases) {
    auto& ctrl = rt().assets().create<AnimatorController>("bad");
    ctrl.parameters = {{"On", AnimatorParameterType::Bool, false, 0},
                       {"Level", AnimatorParameterType::Float, false, 0},
                       {"Fire", AnimatorParameterType::Trigger, false, 0}};
    ctrl.states = {{"A", nullptr, 1}, {"B", nullptr, 1}};
    // A good transition follows the faulty one, so a linked count of 1 shows that the bad one was
    // dropped and that linking went on after it.
    ctrl.transitions = {c.transition, {"A", "B", {{"On", M::If, 0}}, false, 1}};
    const auto problems = ctrl.problems();
    ASSERT_EQ(problems.size(), 1u) << c.problem;
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    EXPECT_EQ(ctrl.linked().transitions.size(), 1u) << c.problem;
  }

  auto& ctrl = rt().assets().create<AnimatorController>("dup");
  ctrl.states = {{"A", nullptr, 1}, {"A", nullptr, 1}};
  ctrl.defaultState = "Z";
  // One problem is for the repeated state name and one for the default that no state has.
  EXPECT_EQ(ctrl.problems().size(), 2u);
  EXPECT_EQ(ctrl.linked().defaultState, 0) << "an unknown default falls back to the first state";
}

TEST_F(Animation, ClipsAndControllersComeFromContent) {
  // Keys in any order; values as the engine's JSON forms.
  content().write("assets/anim/Fade.json", R"({"class": "engine.AnimationClip", "fields": {
    "duration": 1, "opacity": [{"time": 1, "value": 1}, {"time": 0, "value": 0}],
    "color": [{"time": 0, "value": "#ff0000"}],
    "events": [{"time": 1, "operation": "Say", "argument": "done"}]}})");
  content().write("assets/anim/Panel.json", R"({"class": "engine.AnimatorController", "fields": {
    "parameters": [{"name": "Show", "type": "Bool"}],
    "states": [{"name": "Hidden"}, {"name": "Fade", "clip": "asset:anim/Fade", "speed": 2}],
    "transitions": [{"from": "Hidden", "to": "Fade", "conditions": [{"parameter": "Show"}]}]}})");
  content().write("scenes/Panel.json", R"({"objects": [{"name": "Panel", "components": [
    {"class": "Test.Swatch", "fields": {"alpha": 0.5}},
    {"class": "engine.Animator", "fields": {"controller": "asset:anim/Panel"}}]}]})");
  auto scene = rt().scenes().load("Panel");
  ASSERT_TRUE(scene) << scene.error();
  auto* swatch = scene.value()->find("Panel")->getComponent<Swatch>();
  auto* animator = scene.value()->find("Panel")->getComponent<Animator>();
  step(2);
  EXPECT_EQ(animator->currentState(), "Hidden");
  // Hidden has no clip, so the alpha given in the scene is left as it was.
  EXPECT_EQ(swatch->alpha, 0.5f);
  animator->SetBool("Show", true);
  step();  // double speed: half the clip
  EXPECT_EQ(swatch->alpha, 0.5f);
  // Half the clip also gives alpha 0.5, the value the scene set, so it is the red colour that
  // shows the clip is being applied. Its single key holds for the whole clip.
  EXPECT_EQ(swatch->color, (Color{1, 0, 0, 1}));
  step(2);
  EXPECT_EQ(swatch->alpha, 1.f);
  EXPECT_EQ(swatch->calls, (std::vector<std::string>{"Say done"}));

  content().write("assets/anim/Broken.json", R"({"class": "engine.AnimationClip", "fields": {
    "opacity": [{"time": 0, "value": "high"}]}})");
  auto broken = rt().assets().load("anim/Broken");
  ASSERT_FALSE(broken);
  // The error carries the path to the bad value inside the asset, down to the index of the key, so
  // an author can find it in a long track.
  EXPECT_NE(broken.error().find("/fields/opacity/0/value"), std::string::npos) << broken.error();
}

TEST_F(Animation, ClipProblemsNameEventsThatCanNeverFire) {
  AnimationClip& c = clip(1);
  // The first event lies after the 1 s clip has ended, the second has a valid time but an empty
  // operation name. The problems come in the order of the events.
  c.events = {{1.5f, "Ping", {}}, {0.5f, "", {}}};
  const auto problems = c.problems();
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("outside the clip"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("names no operation"), std::string::npos) << problems[1];
}

}  // namespace
