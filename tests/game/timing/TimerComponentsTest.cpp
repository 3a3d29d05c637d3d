/*
 * Exercises the countdown components, the timer asset, the time-scale control and the receivers
 * that show progress, through a headless runtime with fixed frames. Requests enter either as
 * direct calls or by invoking an EventObject that a component's Do... record is linked to. Results
 * leave as fields and as named events, which a Heard recorder collects with their arguments. Links
 * and durations have to be set before the owner becomes active, so the fixture configures each
 * controller on an inactive object. With frames of 0.25 seconds, four steps make one second, and
 * most expected values follow from that.
 */
#include "engine/core/AssetDatabase.h"
#include "engine/core/TypeBuilder.h"
#include "game/core/EventController.h"
#include "game/core/EventObject.h"
#include "game/timing/TimerController.h"
#include "game/timing/TimerCountDown.h"
#include "game/timing/TimerObject.h"
#include "game/timing/TimerReceivers.h"
#include "game/timing/TimerScaleController.h"
#include "game/timing/TimingTypes.h"
#include "tests/game/timing/Heard.h"
#include "tests/support/Headless.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace Tamsel::Collections;
using Tamsel::Events::EventController;
using Tamsel::Events::EventData;
using Tamsel::Events::EventObject;
using Tamsel::Events::RegisterEvent;

using timing_test::Heard;

// Stand-ins for interface controls: just the fields the receivers write.
class Gauge : public engine::Component {
 public:
  // Starts below any real fill, so a gauge that was not written to can be told from an empty one.
  float fillAmount = -1;
};
class Label : public engine::Component {
 public:
  std::string text = "unset";
};

// The string names matter here: EventLinker looks up "Record" by name, and the receivers find
// "fillAmount" and "text" the same way. The function runs again for each test, because gtest
// builds a new fixture every time.
void registerTestTypes() {
  auto& r = engine::registry();
  registerTimingTypes(r);
  r.type<Heard, engine::Component>("Test.Heard").handler<&Heard::Record>("Record");
  r.type<Gauge, engine::Component>("Test.Gauge").field<&Gauge::fillAmount>("fillAmount");
  r.type<Label, engine::Component>("Test.Label").field<&Label::text>("text");
}

// Makes an option that holds its own number; the other form, used for a shared output, points at a
// FloatObject asset.
Tamsel::FloatOption local(float v) {
  Tamsel::FloatOption o;
  o.isValue = true;
  o.floatValue = v;
  return o;
}

class Timers : public testing_support::Headless {
 public:
  Timers() {
    registerTestTypes();
    frameTime = 0.25f;  // exact in binary, so counts compare exactly
  }

  // A controller configured before its creation callback runs, as content would configure it.
  template <class T = TimerController>
  T& controller(float seconds, std::type_identity_t<std::function<void(T&)>> configure = {}) {
    // The counter keeps object names distinct within a test. The odd -99 in the output marks it as
    // unwritten, so a test can tell a controller that has not started from one that reached zero.
    auto& o = object("timer" + std::to_string(objects_++));
    o.setActive(false);
    T& c = o.addComponent<T>();
    c.timerCount = local(seconds);
    c.currTimerCount = local(-99);
    if (configure) configure(c);
    o.setActive(true);
    return c;
  }

  // Joins a fresh recorder to `eventName` of `speaker`.
  Heard& listen(engine::Object& speaker, const std::string& eventName) {
    auto& h = add<Heard>("heard " + eventName + std::to_string(objects_++));
    EXPECT_TRUE(EventController::EventLinker(&h, &speaker, eventName, "Record"));
    return h;
  }

  EventObject& channel(const std::string& name) { return rt().assets().create<EventObject>(name); }
  // Adds a link to the record's list without joining it. It is therefore called while the record's
  // owner is still inactive, and the link takes effect when the owner wakes.
  static void linkTo(RegisterEvent& record, EventObject& speaker) {
    EventData d;
    d.speaker = &speaker;
    d.eventName = "OnResponse";
    record.list.push_back(d);
  }

 private:
  int objects_ = 0;
};

// Three seconds are twelve frames. The recorders join after the object is activated and still hear
// OnStart, so the start happens in the first frame and not on activation. The eight idle frames at
// the end prove that OnStop is raised once, with the controller itself as its argument.
TEST_F(Timers, AControllerCountsDownOnceAndStopsDisabledAtZero) {
  auto& c = controller(3);
  Heard& started = listen(c, "OnStart");
  Heard& stopped = listen(c, "OnStop");
  step(1);
  EXPECT_EQ(c.currTimerCount.value(), 2.75f);
  EXPECT_EQ(started.count(), 1u);
  step(10);
  EXPECT_EQ(c.currTimerCount.value(), 0.25f);
  EXPECT_TRUE(c.enabled());
  step(1);
  EXPECT_FALSE(c.enabled());
  EXPECT_EQ(c.currTimerCount.value(), 0.f);
  step(8);
  EXPECT_EQ(stopped.count(), 1u);
  EXPECT_EQ(started.count(), 1u);
  ASSERT_EQ(stopped.raises[0].size(), 1u);
  EXPECT_EQ(stopped.raises[0].object<TimerController>(0), &c);
}

// With doRepeat the controller is not disabled at zero and does not reload either. Frame four
// lands on 0 and raises the first OnStop; the next four count on to -1 and raise one each, which
// makes five.
TEST_F(Timers, ARepeatingControllerKeepsStoppingEveryFrameBelowZero) {
  auto& c = controller(1, [](TimerController& t) { t.doRepeat = true; });
  Heard& stopped = listen(c, "OnStop");
  step(4);
  EXPECT_EQ(stopped.count(), 1u);
  step(4);
  EXPECT_EQ(stopped.count(), 5u);
  EXPECT_TRUE(c.enabled());
  EXPECT_EQ(c.currTimerCount.value(), -1.f);
}

// A real repeat needs this link back to StartTimer. OnStop passes the controller as its argument,
// which is not a float, so StartTimer keeps the duration of 1 and reloads it. Three more frames
// then leave 0.25.
TEST_F(Timers, LinkingOnStopToStartTimerRepeatsTheRun) {
  auto& c = controller(1, [](TimerController& t) { t.doRepeat = true; });
  Heard& started = listen(c, "OnStart");
  EXPECT_TRUE(EventController::EventLinker(&c, &c, "OnStop", "StartTimer"));
  step(4);  // ends and restarts in the same frame
  EXPECT_EQ(c.currTimerCount.value(), 1.f);
  EXPECT_EQ(started.count(), 2u);
  step(3);
  EXPECT_EQ(c.currTimerCount.value(), 0.25f);
}

TEST_F(Timers, StartTimerTakesAFloatDurationAndKeepsTheCountOtherwise) {
  struct Case {
    const char* what;
    Objs args;
    float duration;
  };
  const std::vector<Case> cases = {
      {"a float", Objs{2.f}, 2.f},
      {"an int is not a float", Objs{std::int32_t(5)}, 3.f},
      {"a text", Objs{"7"}, 3.f},
      {"an empty list", Objs{}, 3.f},
      {"no list at all", Objs::absent(), 3.f},
  };
  // Each case gets its own channel and controller, so a duration set by one case cannot leak into
  // the next.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto& start = channel("start");
    auto& c = controller(3, [&](TimerController& t) {
      t.onStart = false;
      linkTo(t.DoStart, start);
    });
    Heard& started = listen(c, "OnStart");
    step(2);
    EXPECT_FALSE(c.enabled()) << "onStart false: disabled at creation";
    EXPECT_EQ(c.currTimerCount.value(), -99.f);
    start.Invoke(k.args);
    EXPECT_EQ(c.timerCount.value(), k.duration);
    EXPECT_TRUE(c.enabled());
    step(1);
    // The call starts it, then its first-enable callback starts it again.
    EXPECT_EQ(started.count(), 2u);
    // The second start reloads the count, so just one tick is missing: 1.75 for the float case and
    // 2.75 for the others.
    EXPECT_EQ(c.currTimerCount.value(), k.duration - 0.25f);
  }
}

TEST_F(Timers, PauseResumeAndResetThroughTheirLinks) {
  auto& pause = channel("pause");
  auto& resume = channel("resume");
  auto& reset = channel("reset");
  auto& stop = channel("stop");
  auto& c = controller(3, [&](TimerController& t) {
    linkTo(t.DoPause, pause);
    linkTo(t.DoResume, resume);
    linkTo(t.DoReset, reset);
    linkTo(t.DoStop, stop);
  });
  Heard& paused = listen(c, "OnPause");
  Heard& resumed = listen(c, "OnResume");
  Heard& wasReset = listen(c, "OnReset");
  step(4);
  ASSERT_EQ(c.currTimerCount.value(), 2.f);
  pause.Invoke();
  step(4);
  EXPECT_FALSE(c.enabled());
  EXPECT_EQ(c.currTimerCount.value(), 2.f);
  resume.Invoke();
  step(4);
  EXPECT_EQ(c.currTimerCount.value(), 1.f);
  reset.Invoke();
  // Reset reloads the full duration and also switches the controller off, so the count waits at 3
  // until something resumes or starts it.
  EXPECT_FALSE(c.enabled());
  EXPECT_EQ(c.currTimerCount.value(), 3.f);
  EXPECT_EQ(c.GetSeconds(), 3);
  // Resuming a loaded but unstarted counter takes a whole second off on the first tick.
  resume.Invoke();
  step(1);
  // After the reload the whole seconds are 3 and the running fraction is 3 as well. A tick makes
  // the fraction 3.25, which takes one second off and keeps 0.25, so 2 - 0.25 = 1.75 is left.
  EXPECT_EQ(c.currTimerCount.value(), 1.75f);
  stop.Invoke();
  EXPECT_FALSE(c.enabled());
  EXPECT_EQ(c.currTimerCount.value(), 0.f);
  EXPECT_EQ(paused.count(), 1u);
  EXPECT_EQ(resumed.count(), 2u);
  EXPECT_EQ(wasReset.count(), 1u);
}

TEST_F(Timers, UnscaledControllersCountThroughAFrozenTimeScale) {
  auto& scaled = controller(3);
  auto& unscaled = controller(3, [](TimerController& t) { t.unscaleDeltaTime = true; });
  // Freezing the scale before the first frame does not block the start: the scaled controller
  // still replaces its -99 with 3, and then stays there.
  rt().time().timeScale = 0;
  step(4);
  EXPECT_EQ(scaled.currTimerCount.value(), 3.f);
  EXPECT_EQ(unscaled.currTimerCount.value(), 2.f);
}

TEST_F(Timers, TheOutputMayBeASharedValueAsset) {
  auto& shared = rt().assets().create<Tamsel::FloatObject>("remaining");
  auto& c = controller(2, [&](TimerController& t) {
    // The helper has already filled in a local value, so the option is cleared before the asset is
    // attached; otherwise it would still be marked as holding its own number.
    t.currTimerCount = {};
    t.currTimerCount.floatObject = &shared;
  });
  step(2);
  EXPECT_EQ(shared.value, 1.5f);
  step(6);
  EXPECT_FALSE(c.enabled());
  EXPECT_EQ(shared.value, 0.f);
}

TEST_F(Timers, ADestroyedControllerHearsNoMoreRequests) {
  auto& start = channel("start");
  auto& c = controller(3, [&](TimerController& t) { linkTo(t.DoStart, start); });
  Heard& started = listen(c, "OnStart");
  step();
  ASSERT_EQ(started.count(), 1u);
  rt().destroy(&c.sceneObject());
  start.Invoke(Objs{1.f});  // destroyed at once: the request reaches nobody
  step();
  start.Invoke(Objs{1.f});
  EXPECT_EQ(started.count(), 1u);
}

// Three seconds reach 1.0 on the eighth frame, the first to raise OnSecondEnd. Of the ten frames
// after it four still count, and the rest find the controller stopped.
TEST_F(Timers, AnAdvanceControllerRaisesOnSecondEndOnEveryFrameOfTheLastSecond) {
  auto& c = controller<AdvanceTimerController>(3);
  Heard& second = listen(c, "OnSecondEnd");
  Heard& stopped = listen(c, "OnStop");
  step(7);
  EXPECT_EQ(second.count(), 0u);
  step(1);  // 1.0 left
  EXPECT_EQ(second.count(), 1u);
  step(10);
  EXPECT_EQ(second.count(), 5u) << "1.0, 0.75, 0.5, 0.25 and 0";
  EXPECT_EQ(stopped.count(), 1u);
  EXPECT_EQ(second.raises[0].object<AdvanceTimerController>(0), &c);
}

// The event arguments are the time left and the full duration. Twenty frames use up the 5 seconds
// exactly, and the end needs a value below zero, so it comes one frame later with -0.25.
TEST_F(Timers, ACountDownReportsStartEachFrameAndAnEndStrictlyBelowZero) {
  auto& o = object("countdown");
  auto& cd = o.addComponent<TimerCountDown>();
  cd.setEnabled(false);
  Heard& started = listen(cd, "OnTimerStart");
  Heard& updated = listen(cd, "OnTimerUpdate");
  Heard& ended = listen(cd, "OnTimerEnd");
  cd.StartTimer();
  ASSERT_EQ(started.count(), 1u);
  EXPECT_EQ(started.raises[0].values(), (Objs{5.f, 5.f}).values());
  step(20);
  EXPECT_EQ(updated.count(), 20u);
  EXPECT_EQ(updated.raises.back().values(), (Objs{0.f, 5.f}).values());
  EXPECT_EQ(ended.count(), 0u) << "a frame landing on 0 is still an update";
  step(1);
  ASSERT_EQ(ended.count(), 1u);
  EXPECT_EQ(ended.raises[0].values(), (Objs{-0.25f, 5.f}).values());
  EXPECT_FALSE(cd.enabled());
  step(4);
  EXPECT_EQ(updated.count(), 20u);
  EXPECT_EQ(ended.count(), 1u);
}

TEST_F(Timers, ACountDownPausesResumesAndStopsOnRequest) {
  auto& cd = add<TimerCountDown>("countdown");
  step(3);  // enabled without a start: nothing to count, nothing raised
  EXPECT_EQ(cd.currTimerCount, 0.f);
  Heard& ended = listen(cd, "OnTimerEnd");
  // Changing the duration loads nothing by itself; StartTimer copies it into the running count.
  // The early stop then reports the 1.25 seconds still left instead of zero.
  cd.timerCount = 2;
  cd.StartTimer();
  step(2);
  cd.PauseTimer();
  step(4);
  EXPECT_EQ(cd.currTimerCount, 1.5f);
  cd.ResumeTimer();
  step(1);
  EXPECT_EQ(cd.currTimerCount, 1.25f);
  cd.StopTimer();
  EXPECT_FALSE(cd.enabled());
  EXPECT_FALSE(cd.doOnce);
  ASSERT_EQ(ended.count(), 1u);
  EXPECT_EQ(ended.raises[0].values(), (Objs{1.25f, 2.f}).values());
}

TEST_F(Timers, TheTimeScaleFollowsValidRequestsWhileTheControllerIsEnabled) {
  auto& scale = channel("scale");
  auto& o = object("scaler");
  o.setActive(false);
  auto& s = o.addComponent<TimerScaleController>();
  linkTo(s.DoSetTimeScale, scale);
  o.setActive(true);
  scale.Invoke(0.5f);
  EXPECT_EQ(rt().time().timeScale, 0.5f);
  // An integer, a negative number, NaN and an empty list all leave the scale at its last valid
  // value. Zero is accepted below, as it is the way to freeze time.
  for (const Objs& bad : {Objs{std::int32_t(2)}, Objs{-1.f}, Objs{std::nanf("")}, Objs{}}) {
    scale.Invoke(bad);
    EXPECT_EQ(rt().time().timeScale, 0.5f);
  }
  scale.Invoke(0.f);
  EXPECT_EQ(rt().time().timeScale, 0.f);
  s.setEnabled(false);
  scale.Invoke(1.f);
  EXPECT_EQ(rt().time().timeScale, 0.f);
}

// Minutes are neither padded nor wrapped into hours, and a negative count shows as zero. For
// example, 125 is 2 * 60 + 5 and gives "2:05".
TEST(TimerTextReceiverFormat, MinutesAndTwoDigitSeconds) {
  const std::map<std::int32_t, std::string> cases = {{0, "0:00"},    {9, "0:09"},  {10, "0:10"},
                                                     {59, "0:59"},   {60, "1:00"}, {125, "2:05"},
                                                     {600, "10:00"}, {-5, "0:00"}};
  for (const auto& [seconds, text] : cases)
    EXPECT_EQ(TimerTextReceiver::Format(seconds), text) << seconds;
}

TEST_F(Timers, ReceiversShowTheControllersProgressOnTheirControls) {
  auto& c = controller(125);
  auto& shows = object("shows");
  auto& gauge = shows.addComponent<Gauge>();
  auto& label = shows.addComponent<Label>();
  auto& fill = shows.addComponent<TimerFillReceiver>();
  auto& text = shows.addComponent<TimerTextReceiver>();
  fill.timer = &c;
  fill.image = &gauge;
  text.timer = &c;
  text.textMesh = &label;
  step(4);
  EXPECT_EQ(label.text, "2:04");
  EXPECT_FLOAT_EQ(gauge.fillAmount, 124.f / 125.f);

  // A control without the field is left alone; a zero duration shows an empty fill.
  text.textMesh = &gauge;
  fill.image = &label;
  // The new duration affects the ratio but not the running count, which goes on from 124 to 123.
  // The fill must avoid dividing by this zero.
  c.timerCount = local(0);
  step(4);
  // The receiver still works out its own text, even though the gauge has no field to take it.
  EXPECT_EQ(text.text, "2:03");
  EXPECT_EQ(label.text, "2:04");
  EXPECT_EQ(fill.fill, 0.f);
  EXPECT_FLOAT_EQ(gauge.fillAmount, 124.f / 125.f);
  fill.timer = nullptr;
  // A receiver that has lost its timer must get through a frame without reading it.
  step();
}

// The types are registered in the constructor, before a test loads an asset, because the JSON
// gives its class as text.
class TimerAssets : public testing_support::HeadlessWithContent {
 public:
  TimerAssets() { registerTestTypes(); }
};

TEST_F(TimerAssets, ATimerObjectJoinsItsLinksWhenLoadedAndCountsWhenTicked) {
  content().write("assets/timing/start.json", R"({"class": "Tamsel.Events.EventObject"})");
  content().write("assets/timing/stop.json", R"({"class": "Tamsel.Events.EventObject"})");
  content().write("assets/timing/ad.json", R"({"class": "Tamsel.Collections.TimerObject",
    "fields": {"timerCount": 2,
      "DoStart": {"list": [{"speaker": "asset:timing/start", "eventName": "OnResponse"}]},
      "DoStop": {"list": [{"speaker": "asset:timing/stop", "eventName": "OnResponse"}]}}})");
  auto* timer = rt().assets().get<TimerObject>("timing/ad");
  ASSERT_NE(timer, nullptr);
  auto* start = rt().assets().get<EventObject>("timing/start");
  auto* stop = rt().assets().get<EventObject>("timing/stop");
  auto& heard = object("heard").addComponent<Heard>();
  EXPECT_TRUE(EventController::EventLinker(&heard, timer, "OnStart", "Record"));
  EXPECT_TRUE(EventController::EventLinker(&heard, timer, "OnStop", "Record"));

  EXPECT_EQ(timer->Update(0.5f), 0.f) << "nothing counts before the first start";
  // Unlike a controller's StartTimer, the asset keeps its own duration when a float arrives, so
  // the count is 2 and not 9.
  start->Invoke(Objs{9.f});  // arguments are ignored
  ASSERT_EQ(heard.count(), 1u);
  EXPECT_TRUE(heard.raises[0].empty());
  EXPECT_EQ(timer->currTimerCount(), 2.f);
  EXPECT_EQ(timer->Update(0.5f), 1.5f);
  EXPECT_EQ(timer->currTimerValue, 1.5f);
  stop->Invoke();
  EXPECT_EQ(heard.count(), 2u);
  EXPECT_EQ(timer->currTimerCount(), 1.5f) << "a stop only announces";
  frameTime = 0.25f;
  step();
  // Without an argument the tick uses the frame's delta. Only one quarter second is gone, so the
  // step itself did not tick the asset.
  EXPECT_EQ(timer->Update(), 1.25f);
}

}  // namespace
