// Props that follow named events: spectator figures that jump while their side has at most six
// pucks to clear, and a collider switched on and off.
#include "engine/animation/Tween.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/physics/components/Collider.h"
#include "game/core/EventObject.h"
#include "game/match/CapsuleJump.h"
#include "game/match/ColliderController.h"
#include "tests/support/Headless.h"

#include <algorithm>

namespace {

using engine::Vec3;
using Tamsel::Events::EventData;
using Tamsel::Events::EventObject;

// The tests drive spectator figures and a collider switch through event objects created in memory,
// with no scene content. This helper makes the entry that ties a component's listener list to one
// event's OnResponse, and the fixtures fill the lists with such entries. A component links its
// entries when it is enabled, so they must be in place by then or the component must be enabled
// again. Handlers run inside Invoke or the score change, so flags are checked at once, while
// movement needs frames.
EventData linkTo(EventObject* speaker) {
  EventData d;
  d.speaker = speaker;
  d.eventName = "OnResponse";
  return d;
}

class Spectators : public testing_support::Headless {
 public:
  Spectators() {
    score = &rt().assets().create<SOR_GameScore>("score");
    // The score's event must exist before figure() runs, which links the figure to it.
    score->OnScoreChanged = &rt().assets().create<EventObject>("scoreChanged");
    roundStart = &rt().assets().create<EventObject>("roundStart");
    // With 0.05 a frame, the 0.1 delay takes two frames and the 0.3 jump six, so samples can fall
    // on the very top and bottom, and step(20) is one second.
    frameTime = 0.05f;
  }

  CapsuleJump& figure(bool supportsAi) {
    engine::SceneObject& o = object(supportsAi ? "aiFan" : "playerFan");
    // Kept inactive until both lists are filled, so that enabling the figure finds the entries.
    o.setActive(false);
    o.transform().setLocalPosition({3, 1, 0});
    auto& jump = o.addComponent<CapsuleJump>();
    jump.score = score;
    jump.isSupportingAI = supportsAi;
    jump.delay = 0.1f;
    jump.duration = 0.3f;
    jump.OnScoreChanged.list.push_back(linkTo(score->OnScoreChanged.get()));
    jump.OnRoundStart.list.push_back(linkTo(roundStart));
    o.setActive(true);
    return jump;
  }

  // The figure's lowest and highest height over `seconds`.
  std::pair<float, float> heights(const CapsuleJump& jump, float seconds) {
    float low = 1e9f, high = -1e9f;
    for (float t = 0; t < seconds; t += frameTime) {
      // Steps before sampling, so the height at the moment of the call is not counted, and
      // measuring moves the game forward.
      step();
      const float y = jump.transform().localPosition().y;
      low = std::min(low, y);
      high = std::max(high, y);
    }
    return {low, high};
  }

  SOR_GameScore* score = nullptr;
  EventObject* roundStart = nullptr;
};

TEST_F(Spectators, AFigureJumpsFromTheRoundStartWhileItsSideHasAtMostSixPucks) {
  CapsuleJump& fan = figure(false);
  score->ChangePlayerScore(3);  // before the round: nothing
  EXPECT_EQ(heights(fan, 1), std::make_pair(1.f, 1.f));

  roundStart->Invoke(Objs{});
  EXPECT_TRUE(fan.isRunning);
  // The top is 0.7 above the resting height of 1.
  EXPECT_FLOAT_EQ(fan.toPos.y, 1.7f);
  auto [low, high] = heights(fan, 2);
  EXPECT_NEAR(low, 1, 1e-4f);
  EXPECT_NEAR(high, 1.7f, 1e-4f);

  struct Change {
    std::int32_t playerScore;
    bool jumping;
  };
  // Six is the last score that still cheers and seven the first that stops. Nine reaches a figure
  // already at rest, and the final six must start it again.
  for (const Change& c : {Change{6, true}, Change{7, false}, Change{9, false}, Change{6, true}}) {
    SCOPED_TRACE(c.playerScore);
    score->ChangePlayerScore(c.playerScore);
    EXPECT_EQ(fan.isRunning, c.jumping);
    step(20);  // a second: a stopped figure is back at rest
    if (!c.jumping) {
      EXPECT_EQ(fan.transform().localPosition(), (Vec3{3, 1, 0}));
      EXPECT_FALSE(engine::Tweens::current().isTweening(fan.sceneObject()));
    }
  }
  std::tie(low, high) = heights(fan, 2);
  EXPECT_NEAR(low, 1, 1e-4f);
  EXPECT_NEAR(high, 1.7f, 1e-4f) << "jumping again to the same height";
}

TEST_F(Spectators, AnAiSupporterCheersForTheAiScore) {
  CapsuleJump& fan = figure(true);
  roundStart->Invoke(Objs{});
  // Two for the player leaves the AI eight, above the limit, so this fan stops although the
  // player's own score is low.
  score->ChangePlayerScore(2);  // the AI has eight
  EXPECT_FALSE(fan.isRunning);
  score->ChangeAiScore(5);
  EXPECT_TRUE(fan.isRunning);
}

TEST_F(Spectators, ANewRoundDoesNotLiftAJumpingFigureHigher) {
  CapsuleJump& fan = figure(false);
  roundStart->Invoke(Objs{});
  step(5);  // mid-air
  // Five frames are 0.25 seconds, past the delay and into the jump. If the second start took the
  // current height as its base, say 1.4, the same rise of 0.7 would peak at 2.1 instead of 1.7.
  roundStart->Invoke(Objs{});
  const auto [low, high] = heights(fan, 2);
  EXPECT_NEAR(low, 1, 1e-4f);
  EXPECT_NEAR(high, 1.7f, 1e-4f);
}

TEST_F(Spectators, ADisabledFigureComesToRestAndHearsNothing) {
  CapsuleJump& fan = figure(false);
  roundStart->Invoke(Objs{});
  step(5);
  fan.setEnabled(false);
  // Checked without a step: disabling itself puts the figure back, not a later frame.
  EXPECT_EQ(fan.transform().localPosition(), (Vec3{3, 1, 0}));
  EXPECT_EQ(heights(fan, 1), std::make_pair(1.f, 1.f));
  roundStart->Invoke(Objs{});
  EXPECT_FALSE(fan.isRunning);
  fan.setEnabled(true);
  // Enabling takes the start position again, which is right only because disabling had brought the
  // figure to rest.
  EXPECT_EQ(fan.startPos, (Vec3{3, 1, 0}));
}

TEST_F(Spectators, AFigureDestroyedWhileJumpingLeavesNoTween) {
  CapsuleJump& fan = figure(false);
  roundStart->Invoke(Objs{});
  step(3);
  rt().destroy(&fan.sceneObject());
  step(3);
  // The count covers every tween, not just this figure's, so a leftover of any kind would show.
  EXPECT_EQ(engine::Tweens::current().count(), 0u);
  roundStart->Invoke(Objs{});  // unlinked with the figure
}

class SwitchedCollider : public testing_support::Headless {
 public:
  SwitchedCollider() {
    on = &rt().assets().create<EventObject>("on");
    off = &rt().assets().create<EventObject>("off");
  }
  // Each call makes a new object and points box at its collider, so box refers to the latest
  // controller only. activeOnStart is set after the component is added and takes effect in the
  // first step.
  Tamsel::ColliderController& controller(bool activeOnStart) {
    engine::SceneObject& o = object("switch");
    box = &o.addComponent<engine::BoxCollider>();
    auto& c = o.addComponent<Tamsel::ColliderController>();
    c.activeOnStart = activeOnStart;
    c.colliderObj = box;
    c.DoActive.list.push_back(linkTo(on));
    c.DoDeactive.list.push_back(linkTo(off));
    // The links were made when the component was enabled, before the entries: make them again.
    c.setEnabled(false);
    c.setEnabled(true);
    return c;
  }
  EventObject* on = nullptr;
  EventObject* off = nullptr;
  engine::BoxCollider* box = nullptr;
};

TEST_F(SwitchedCollider, TheColliderStartsAsConfiguredAndFollowsTheEventsWhileLinked) {
  for (bool activeOnStart : {false, true}) {
    SCOPED_TRACE(activeOnStart);
    Tamsel::ColliderController& c = controller(activeOnStart);
    step();
    EXPECT_EQ(box->enabled(), activeOnStart);
    on->Invoke(Objs{});
    EXPECT_TRUE(box->enabled());
    // When the collider starts enabled, the on event changes nothing visible, so this off event is
    // the first real proof that the links work.
    off->Invoke(Objs{engine::Value(true)});  // arguments are ignored
    EXPECT_FALSE(box->enabled());
    c.setEnabled(false);
    on->Invoke(Objs{});
    EXPECT_FALSE(box->enabled()) << "unlinked while disabled";
    // Removes this pass's object, so the next pass starts with a single listener on the shared
    // events.
    rt().destroy(&c.sceneObject());
    step();
  }
}

TEST_F(SwitchedCollider, WithoutAColliderTheEventsDoNothing) {
  Tamsel::ColliderController& c = controller(true);
  c.colliderObj = nullptr;
  step();
  on->Invoke(Objs{});
  off->Invoke(Objs{});
  // The off event is the telling one: had it reached the box, the box would now be disabled.
  // Clearing the reference before the first step also tests the start without a collider.
  EXPECT_TRUE(box->enabled());
}

}  // namespace
