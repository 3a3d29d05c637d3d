/*
 * Covers number formatting and the labels built on it: plain updaters, labels that count towards a
 * value, a closing bubble and waiting dots. A label component writes into a Label on the same
 * object, and the tests compare that text after direct calls and fixed frames. Counting labels
 * move from their value at rest to the target in one second, so frames of 0.25 show quarters of
 * the way. Creation already writes a text, which is why the helper configures a component before
 * its object becomes active.
 */
#include "engine/core/AssetDatabase.h"
#include "engine/ui/Label.h"
#include "game/core/ValueObjects.h"
#include "game/timing/ObjectPool.h"
#include "game/ui/AnimateEllipsisTextUpdater.h"
#include "game/ui/NumberText.h"
#include "game/ui/ReusableTextReceiver.h"
#include "game/ui/TextFloatUpdater.h"
#include "game/ui/TextIntUpdater.h"
#include "game/ui/TextStringUpdater.h"
#include "tests/support/Headless.h"

#include <functional>

namespace {

using namespace Tamsel::UI;
using engine::ui::Label;

// The unit is picked from the raw value, so 999999 stays in thousands and rounds up to "1000.0K".
// Values below a thousand, negative ones included, get no unit and no decimals.
TEST(NumberTextTest, BandsAreChosenBeforeRounding) {
  struct Case {
    float v;
    const char* text;
  } floats[] = {{1500, "1.5K"},   {2500000, "2.5M"}, {999, "999"},    {999999, "1000.0K"},
                {3.2e9f, "3.2B"}, {0.4f, "0"},       {-5000, "-5000"}};
  for (const Case& c : floats)
    EXPECT_EQ(abbreviate(c.v, 1), c.text) << c.v;
  struct IntCase {
    std::int32_t v;
    const char* text;
  } ints[] = {{12345, "12.00K"}, {1234567, "1.00M"}, {0, "0"},
              {999, "999"},      {1234, "1.00K"},    {2000000000, "2.00B"}};
  // The integer form drops the remainder before formatting: 12345 / 1000 is 12, hence "12.00K" and
  // not "12.35K".
  for (const IntCase& c : ints)
    EXPECT_EQ(abbreviateInt(c.v), c.text) << c.v;
}

TEST(NumberTextTest, TheDecimalSeparatorIsTheLocales) {
  EXPECT_EQ(fixed(1.5, 1, ','), "1,5");
  EXPECT_EQ(fixed(1500, 0, ','), "1500");
  EXPECT_EQ(fixed(2.5, 2, '.'), "2.50");
}

class Labels : public testing_support::Headless {
 protected:
  // A label component of class T writing into a fresh Label, configured before its creation.
  template <class T>
  T& labelled(std::function<void(T&)> configure = {}) {
    auto& o = object("label" + std::to_string(count_++));
    o.setActive(false);
    auto& text = o.addComponent<Label>();
    T& c = o.addComponent<T>();
    // The Label is added first, so the component has its target before activation makes it write
    // the reset text.
    c.textBox = &text;
    if (configure) configure(c);
    o.setActive(true);
    return c;
  }
  static const std::string& text(engine::Component& c) {
    return c.sceneObject().getComponent<Label>()->text;
  }

 private:
  int count_ = 0;
};

TEST_F(Labels, ValuesComeFromTheSecondArgumentOrAValueAssetFirst) {
  auto& ints = labelled<TextIntUpdater>([](auto& l) {
    l.prefix = "x";
    l.suffix = "!";
  });
  EXPECT_EQ(text(ints), "x0!") << "reset when created";
  // The first argument is the sender and the second the value. When the first is a value asset, as
  // further down, its value is used instead.
  ints.UpdateText(Objs{"sender", std::int32_t{7}});
  EXPECT_EQ(text(ints), "x7!");
  auto& count = rt().assets().create<Tamsel::IntObject>("count");
  count.value = 12;
  ints.UpdateText(Objs{&count});
  EXPECT_EQ(text(ints), "x12!");
  // A call without a usable integer leaves the last text in place instead of resetting it.
  ints.UpdateText(Objs{"sender", 3.5f});  // a float is no integer
  ints.UpdateText(Objs{});
  EXPECT_EQ(text(ints), "x12!");

  auto& floats = labelled<TextFloatUpdater>([](auto& l) {
    l.decimalPoint = 2;
    l.resetText = "-";
  });
  EXPECT_EQ(text(floats), "-");
  floats.UpdateText(Objs{"sender", 2.345f});
  EXPECT_EQ(text(floats), "2.35");

  auto& words = labelled<TextStringUpdater>([](auto& l) { l.prefix = "Hi "; });
  words.UpdateText(Objs{"ignored", "there"});
  EXPECT_EQ(text(words), "Hi there");
  // A lone string is taken as the text itself, as there is no second argument.
  words.UpdateText(Objs{"alone"});
  EXPECT_EQ(text(words), "Hi alone");
  auto& name = rt().assets().create<Tamsel::StringObject>("name");
  name.value = "asset";
  words.UpdateText(Objs{&name});
  EXPECT_EQ(text(words), "Hi asset");
}

TEST_F(Labels, ACountingIntegerShowsTheNextValueAtOnceAndCountsToOthers) {
  frameTime = 0.25f;
  auto& l = labelled<AnimTextUpdater>();
  l.UpdateText(1);
  EXPECT_EQ(text(l), "1") << "one more than shown";
  l.previousValue = 10;
  // From 10 to 15 each frame adds 1.25 and the fraction is cut: 11.25 shows "11", 13.75 shows
  // "13", and the fourth frame lands on 15.
  l.UpdateText(15);
  step();
  EXPECT_EQ(text(l), "11");
  step(2);
  EXPECT_EQ(text(l), "13");
  step();
  EXPECT_EQ(text(l), "15");
  EXPECT_FALSE(l.lerpText);
  EXPECT_EQ(l.previousValue, 15);

  l.previousValue = 5;
  l.UpdateText(0);
  step(4);
  EXPECT_EQ(text(l), "0");
  EXPECT_EQ(l.previousValue, 0);
}

TEST_F(Labels, ACountingFloatRunsOnlyWhileTheValueDiffers) {
  frameTime = 0.25f;
  auto& l = labelled<AnimTextFloatUpdater>([](auto& c) { c.decimalPoint = 1; });
  EXPECT_FALSE(l.enabled());
  l.UpdateText(0.f);
  EXPECT_FALSE(l.enabled()) << "the value it shows already";
  EXPECT_EQ(text(l), "0.0");
  l.UpdateText(2.f);
  EXPECT_TRUE(l.enabled());
  step(2);
  EXPECT_EQ(text(l), "1.0");
  // The label shows 1.0 here but its value at rest is still 0, so one frame towards 4 gives 1.0
  // again and not 1.75.
  l.UpdateText(4.f);  // a new target mid-count starts over from the value at rest
  step();
  EXPECT_EQ(text(l), "1.0");
  step(3);
  EXPECT_EQ(text(l), "4.0");
  EXPECT_FALSE(l.enabled());
}

TEST_F(Labels, ASkippedCountShowsItsTargetAndALabelAtRestStaysPut) {
  frameTime = 0.25f;
  auto& l = labelled<AnimTextFloatUpdater>([](auto& c) { c.decimalPoint = 1; });
  const std::string atRest = text(l);
  l.SkipCount({});
  EXPECT_EQ(text(l), atRest) << "nothing is counting";
  l.UpdateText(4.f);
  step();
  l.SkipCount({});
  EXPECT_EQ(text(l), "4.0");
  EXPECT_FALSE(l.enabled());
  // The skip made 4 the value at rest, so halfway to 6 the label reads 5.0.
  l.UpdateText(6.f);  // the next count starts from the skipped-to value
  step(2);
  EXPECT_EQ(text(l), "5.0");
}

TEST_F(Labels, TheAbbreviatedCountStartsFromItsAsset) {
  auto& cash = rt().assets().create<Tamsel::FloatObject>("cash");
  cash.value = 2500;
  auto& l = labelled<TextAnimFloatTrancateUpdater>([&](auto& c) {
    c.floatObject = &cash;
    c.decimalPoint = 1;
  });
  EXPECT_EQ(text(l), "2.5K");
  l.UpdateText(2500.f);
  EXPECT_EQ(text(l), "2.5K");
  EXPECT_FALSE(l.enabled());
}

// The second start comes after 1.5 seconds and sets the count back to zero. At 1.75 seconds from
// there the bubble is still open, although 3.25 have passed since the first start; at 2.25 it is
// closed.
TEST_F(Labels, TheBubbleClosesAfterItsTimeCountedFromTheLastStart) {
  frameTime = 0.25f;
  auto& o = object("Bubble");
  auto& bubble = o.addComponent<ReusableTextReceiver>();
  bubble.autoClose = true;
  bubble.closeTime = 2;
  bubble.StartAnimation();
  advance(1.5f);
  bubble.StartAnimation();
  advance(1.75f);
  EXPECT_FALSE(bubble.isClosed());
  advance(0.5f);
  EXPECT_TRUE(bubble.isClosed());

  auto& pool = Tamsel::Collections::ObjectPool::intance();
  bubble.PutObjectToPool();
  EXPECT_FALSE(o.activeSelf());
  EXPECT_EQ(pool.GetSceneObject("MemorizeTimerText", "Bubble"), &o);
  // The pool is reached through a static accessor and not through the fixture, so it is emptied
  // here to keep this object from turning up in another test.
  pool.ClearPool();
}

TEST_F(Labels, WaitingDotsFollowAPrefixWithLineBreaks) {
  auto& l = add<AnimateEllipsisTextUpdater>("dots");
  l.textMesh = &l.sceneObject().addComponent<Label>();
  // The prefix holds a backslash and an n as two characters, as typed into a text field; the label
  // turns them into a real line break.
  l.prefix = "Loading\\nplease wait";
  l.DotTwo();
  EXPECT_EQ(text(l), "Loading\nplease wait..");
  l.DotZero();
  EXPECT_EQ(text(l), "Loading\nplease wait");
}

}  // namespace
