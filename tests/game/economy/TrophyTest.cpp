// Trophy displays: the count they read, the lock of an arena, the arena picture, the next-arena
// hint, and the one-time move to the upgrade page.
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "game/economy/MoveToUpgradeScreen.h"
#include "game/economy/TrophyDisplays.h"
#include "game/ui/ShowLevelTrophyBox.h"
#include "tests/game/economy/EconomyRig.h"

namespace {

using Tamsel::IntObject;
using testing_support::EconomyRig;

class Trophies : public EconomyRig {
 public:
  IntObject& count = rt().assets().create<IntObject>("trophies");
  // An animator with the boolean parameters `names`.
  engine::Animator& animatorWith(engine::SceneObject& o, std::initializer_list<const char*> names) {
    auto& c = rt().assets().create<engine::AnimatorController>();
    for (const char* n : names)
      c.parameters.push_back({n, engine::AnimatorParameterType::Bool, false, 0});
    c.states.push_back({"idle", nullptr, 1});
    auto& a = o.addComponent<engine::Animator>();
    a.controller = &c;
    return a;
  }
  // Wraps a number in an asset, the form in which CheckState accepts a count from an event's list.
  IntObject& asArgument(std::int32_t n) {
    auto& o = rt().assets().create<IntObject>();
    o.value = n;
    return o;
  }
};

// The count comes from the IntObject at position 1 of the list; a list without one falls back to
// the component's own `trophyCount`. The arena is locked below 30 and open from 30 on.
TEST_F(Trophies, AnArenaUnlocksAtItsTargetReadingTheListOrItsOwnCount) {
  auto& o = object("arena");
  auto& animator = animatorWith(o, {"Locked"});
  auto& lock = o.addComponent<LevelTrophyController>();
  lock.animator = &animator;
  lock.trophyTarget = 30;
  lock.trophyCount.intObject = &count;
  const struct {
    const char* what;
    Objs args;
    // Chosen so that reading the wrong source turns the result: 29 in the list must lock although
    // the own count is 100, and the plain 50 must not open an arena whose own count is 29.
    std::int32_t own;
    bool locked;
  } cases[] = {
      {"29 in the list", Objs{engine::Value(&o), engine::Value(&asArgument(29))}, 100, true},
      {"30 in the list", Objs{engine::Value(&o), engine::Value(&asArgument(30))}, 0, false},
      {"a plain number: its own 29", Objs{engine::Value(&o), 50}, 29, true},
      {"only a string: its own 30", Objs{std::string("Locked")}, 30, false},
  };
  for (const auto& k : cases) {
    count.value = k.own;
    lock.CheckState(k.args);
    EXPECT_EQ(animator.GetBool("Locked"), k.locked) << k.what;
  }
}

TEST_F(Trophies, TheArenaPictureFollowsTheCountAndStopsAtTheLast) {
  auto& o = object("picture");
  auto& image = o.addComponent<engine::ui::Image>();
  auto& select = o.addComponent<SelectLevelTrophyController>();
  select.levelImage = &image;
  select.levelTrophies = {"a0", "a1", "a2", "a3"};
  select.distance = 20;
  select.trophyCount = &count;
  // The index is the count divided by the distance of 20, rounded down: 19 gives 0, 20 gives 1 and
  // 60 gives 3. 200 would give 10 and is held at the last index, 3.
  for (auto [trophies, picture] :
       {std::pair{0, "a0"}, {19, "a0"}, {20, "a1"}, {60, "a3"}, {200, "a3"}}) {
    select.UpdateImage(trophies);
    EXPECT_EQ(image.texture, picture) << trophies << " trophies";
  }
}

TEST_F(Trophies, TheHintNamesTheNextArenaNearAnArenasEdgesOnly) {
  auto& o = object("hint");
  auto& animator = animatorWith(o, {"show"});
  auto& label = o.addComponent<engine::ui::Label>();
  auto& box = o.addComponent<ShowLevelTrophyBox>();
  box.animator = &animator;
  box.textMesh = &label;
  box.distance = 20;
  box.totalArenas = 5;
  box.trophyCount = &count;
  const struct {
    std::int32_t trophies;
    // 41 is just past the edge at 40, and 58 just short of the one at 60, where arena 4 begins (60
    // / 20 + 1). 50 is midway between edges, and 85 is in the fifth and last arena, which has no
    // next one to name.
    const char* text;  // null: nothing shown
  } cases[] = {{41, "See Next\nArena"}, {58, "Close to\nArena 4"}, {50, nullptr}, {85, nullptr}};
  for (const auto& k : cases) {
    // Reset for each case, so that a hint left over from the one before cannot pass for a new one.
    label.text = "unchanged";
    animator.SetBool("show", false);
    count.value = k.trophies;
    box.BoolTrue(Objs{std::string("show")});
    EXPECT_EQ(label.text, k.text ? k.text : "unchanged") << k.trophies;
    EXPECT_EQ(animator.GetBool("show"), k.text != nullptr) << k.trophies;
  }
}

TEST_F(Trophies, TheUpgradePageOpensOnceAtExactlyTheTargetMatchCount) {
  auto& matches = rt().assets().create<IntObject>("matches");
  auto make = [&] {
    auto& move = add<MoveToUpgradeScreen>("move");
    move.matchCount = &matches;
    move.targetCount = 3;
    return &move;
  };
  MoveToUpgradeScreen* move = make();
  EXPECT_TRUE(move->doOnce) << "nothing saved";
  // The move needs a count equal to 3, so 4 leaves `doOnce` set.
  matches.value = 4;
  move->UpdateScroll();
  EXPECT_TRUE(move->doOnce) << "a missed target never moves";
  matches.value = 3;
  move->UpdateScroll();
  EXPECT_FALSE(move->doOnce);
  restart();
  auto& again = rt().assets().create<IntObject>("matches");
  again.value = 3;
  // No count is wired and UpdateScroll is not called, so the false value comes from what the first
  // move saved, read while the component is set up.
  auto& moved = add<MoveToUpgradeScreen>("move");
  EXPECT_FALSE(moved.doOnce) << "once per installation";
}

}  // namespace
