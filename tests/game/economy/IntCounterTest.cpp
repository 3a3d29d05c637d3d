// The whole-number counter: the amounts it accepts, its floor at zero, its reset, its save, and
// its links that follow the component's enabled state.
#include "game/economy/IntCounterController.h"
#include "tests/game/economy/EconomyRig.h"

namespace {

using Tamsel::IntObject;
using Tamsel::Events::EventObject;
using Tamsel::Managers::IntCounterController;

class IntCounter : public testing_support::EconomyRig {
 public:
  // The value and event assets exist before make runs, because it links the counter's records to
  // them.
  IntCounter() {
    value = &rt().assets().create<IntObject>("trophies");
    increment = &rt().assets().create<EventObject>("increment");
    deactivate = &rt().assets().create<EventObject>("deactivate");
    activate = &rt().assets().create<EventObject>("activate");
  }
  // A counter configured as content would be, before its creation callbacks run.
  IntCounterController& make(std::int32_t defaultCounter = 3) {
    auto& o = object("counter");
    o.setActive(false);
    auto& c = o.addComponent<IntCounterController>();
    c.saveFile = "trophyCount";
    c.defaultCounter = defaultCounter;
    c.counter = value;
    link(c.DoIncrement, *increment);
    link(c.DoDeactive, *deactivate);
    link(c.DoActive, *activate);
    o.setActive(true);
    return c;
  }
  IntObject* value = nullptr;
  EventObject* increment = nullptr;
  EventObject* deactivate = nullptr;
  EventObject* activate = nullptr;
};

TEST_F(IntCounter, StartsFromItsDefaultAndReadsTheAmountFromEitherEndOfTheList) {
  IntCounterController& c = make(3);
  EXPECT_EQ(value->value, 3) << "nothing saved yet";
  IntObject& five = rt().assets().create<IntObject>("five");
  five.value = 5;
  // Each row adds 5, whether the amount comes alone, after a sender, or inside an IntObject. From
  // the default of 3 the three rows lead to 18.
  const struct {
    const char* what;
    Objs args;
  } cases[] = {
      {"[5]", Objs{5}},
      {"[sender, 5]", Objs{engine::Value(&c), 5}},
      {"[sender, an IntObject of 5]", Objs{engine::Value(&c), engine::Value(&five)}},
  };
  for (const auto& k : cases) {
    // Comparing with the value just before the call keeps one failing row from failing the rows
    // after it.
    const std::int32_t before = value->value;
    increment->Invoke(k.args);
    EXPECT_EQ(value->value, before + 5) << k.what;
  }
  // The text matches the name of an existing asset, yet it is not looked up and does not count as
  // an amount.
  increment->Invoke(Objs{std::string("five")});
  EXPECT_EQ(value->value, 18) << "a list without an amount changes nothing";
}

TEST_F(IntCounter, StopsAtZeroResetsToZeroAndKeepsItsSave) {
  IntCounterController& c = make(3);
  // 3 - 10 would be -7; the counter stops at 0 and does not refuse the request.
  c.Decrement(Objs{10});
  EXPECT_EQ(value->value, 0);
  c.Increment(Objs{7});
  c.Reset();
  EXPECT_EQ(value->value, 0) << "a reset gives 0, not the default";
  c.Increment(Objs{42});
  c.Save();
  // Cleared by hand so that the 42 can only come from the save.
  value->value = 0;
  c.Load();
  EXPECT_EQ(value->value, 42);
}

TEST_F(IntCounter, SavedValuesAtTheEdgesOfTheIntRangeStopThereInsteadOfOverflowing) {
  IntCounterController& c = make(0);
  // INT32_MAX + 40 stays at the maximum. Taking 15 from INT32_MIN gives 0, because a decrement
  // ends at the floor. Adding 40 to INT32_MIN stays negative, so an increment does not apply that
  // floor.
  const struct {
    std::int32_t saved;
    bool increment;
    std::int32_t after;
  } cases[] = {
      {INT32_MAX, true, INT32_MAX},
      {INT32_MIN, false, 0},
      {INT32_MIN, true, INT32_MIN + 40},
  };
  for (const auto& k : cases) {
    value->value = k.saved;
    // Each edge value takes the way through the file, and the last row shows that loading keeps a
    // negative number as it is.
    c.Save();
    c.Load();
    if (k.increment) {
      c.Increment(Objs{40});
    } else {
      c.Decrement(Objs{15});
    }
    EXPECT_EQ(value->value, k.after) << k.saved;
  }
}

TEST_F(IntCounter, ADeactivatedCounterIgnoresItsValueHandlersUntilActivatedAgain) {
  make(0);
  // The value handler goes quiet while the activation link keeps listening, or nothing could wake
  // the counter again. The 5 sent in between is lost and not made up later: the end value is 5,
  // not 10.
  deactivate->Invoke(Objs{});
  increment->Invoke(Objs{5});
  EXPECT_EQ(value->value, 0);
  activate->Invoke(Objs{});
  increment->Invoke(Objs{5});
  EXPECT_EQ(value->value, 5);
}

}  // namespace
