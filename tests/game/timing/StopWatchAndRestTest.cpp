/*
 * Checks a count-up watch, the time spent away between two runs, and a button that sinks and
 * springs back, on simulated time. The plain watch is ticked by hand, while the other tests build
 * components on a headless runtime, move its frames or its wall clock forward, and then read
 * fields or what a Heard recorder received. The fixture sets a quarter-second frame, which the
 * suspension test shortens. Components that need an asset or a channel get it while their object
 * is still inactive.
 */
#include "engine/core/AssetDatabase.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "game/core/EventController.h"
#include "game/core/EventObject.h"
#include "game/persistence/SaveUtility.h"
#include "game/timing/AppRestTime.h"
#include "game/timing/StopWatch.h"
#include "game/timing/Suspension.h"
#include "tests/game/timing/Heard.h"
#include "tests/support/Headless.h"

#include <chrono>
#include <vector>

namespace {

using namespace Tamsel::Collections;
using Tamsel::Events::EventObject;

// A tick carries at most one whole second into second() and keeps the fraction: 2.5 gives one
// second and 0.5 over, so time() reads 1.5. Three ticks of 0.4 add up to 1.2 and carry once.
TEST(StopWatch, CountsUpAtMostOneWholeSecondPerTick) {
  struct Case {
    std::vector<float> ticks;
    float time;
    int second;
  } cases[] = {
      {{0.4f, 0.4f, 0.4f}, 1.2f, 1},
      {{2.5f}, 1.5f, 1},  // the second whole second of the long tick is dropped
      {{0.25f, 0.5f}, 0.75f, 0},
  };
  for (const Case& c : cases) {
    StopWatch w;
    for (float t : c.ticks)
      w.Update(t);
    EXPECT_NEAR(w.time(), c.time, 1e-5f);
    EXPECT_EQ(w.second(), c.second);
  }
}

using timing_test::Heard;

class Timing : public testing_support::Headless {
 public:
  Timing() {
    engine::registry()
        .type<Heard, engine::Component>("Test.Heard")
        .handler<&Heard::Record>("Record");
    frameTime = 0.25f;
  }

  // The object stays inactive until OnCalculated is set, so the component is not woken without its
  // channel.
  AppRestTime& restTime(EventObject& published) {
    auto& o = object("rest");
    o.setActive(false);
    auto& r = o.addComponent<AppRestTime>();
    r.OnCalculated = &published;
    o.setActive(true);
    return r;
  }
  Heard& listen(EventObject& e) {
    auto& h = add<Heard>("heard");
    Tamsel::Events::EventController::EventLinker(&h, &e, "OnResponse", "Record");
    return h;
  }
};

TEST_F(Timing, AStoppedControllerReadsZeroWhileItsAssetKeepsTheTime) {
  auto& asset = rt().assets().create<StopWatchObject>("watch");
  auto& o = object("watch");
  o.setActive(false);
  auto& c = o.addComponent<StopWatchController>();
  c.timer = &asset;
  o.setActive(true);
  advance(3.f);
  c.Stop();
  EXPECT_EQ(c.currTimerCount(), 0.f);
  // The tolerance allows for one 0.25 frame more or less, plus rounding.
  EXPECT_NEAR(asset.currTimerCount(), 3.f, 0.26f);
  EXPECT_EQ(c.GetSeconds(), asset.timer()->second());
}

TEST_F(Timing, RestTimeIsZeroOnAFirstRunAndTheTimeAwayAfterwards) {
  using namespace std::chrono;
  rt().clock().set(system_clock::time_point{} + hours(24 * 20000));
  auto& published = rt().assets().create<EventObject>("calculated");
  Heard& heard = listen(published);
  AppRestTime& first = restTime(published);
  first.CalculateRestTime(Objs{});
  advance(0.5f);
  EXPECT_TRUE(heard.raises.empty()) << "published only after calculateTime";
  advance(0.75f);
  ASSERT_EQ(heard.raises.size(), 1u);
  EXPECT_EQ(heard.raises[0].get<double>(0), 0.0);
  first.AppEnded(Objs{});

  // Ninety seconds later the next run starts; rest time is measured up to its creation.
  restart();
  rt().clock().set(system_clock::time_point{} + hours(24 * 20000) + seconds(91));
  auto& published2 = rt().assets().create<EventObject>("calculated");
  Heard& heard2 = listen(published2);
  AppRestTime& second = restTime(published2);
  // These 30 seconds pass after creation and must not count: the result stays near 91 instead of
  // 121.
  rt().clock().advance(seconds(30));
  second.CalculateRestTime(Objs{});
  advance(1.25f);
  ASSERT_EQ(heard2.raises.size(), 1u);
  EXPECT_NEAR(*heard2.raises[0].get<double>(0), 91.0, 1.0);
}

TEST_F(Timing, SuspensionGoesDownAndBackInTwoTenthsOfASecondEach) {
  frameTime = 0.05f;
  auto& o = object("button");
  o.transform().setLocalPosition({0, 1, 0});
  auto& s = o.addComponent<Suspension>();
  s.suspensionOffset = -0.2f;
  s.suspensionSpeed = 1.f;
  step();
  EXPECT_FALSE(s.enabled()) << "at rest until pressed";
  s.Activate(Objs{});
  // Four frames of 0.05 at speed 1 cover the 0.2 offset, so y goes from 1 to 0.8. Four more bring
  // it back, and one further frame switches the component off.
  step(4);
  EXPECT_NEAR(o.transform().localPosition().y, 0.8f, 1e-4f);
  step(4);
  EXPECT_NEAR(o.transform().localPosition().y, 1.0f, 1e-4f);
  step();
  EXPECT_FALSE(s.enabled());

  // Without autoSpring it stays down until released.
  s.autoSpring = false;
  s.Activate(Objs{});
  step(10);
  EXPECT_NEAR(o.transform().localPosition().y, 0.8f, 1e-4f);
  EXPECT_FALSE(s.enabled());
  s.Release(Objs{});
  step(5);
  EXPECT_NEAR(o.transform().localPosition().y, 1.0f, 1e-4f);
}

}  // namespace
