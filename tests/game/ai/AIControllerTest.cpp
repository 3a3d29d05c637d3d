// The AI controller's rules on a bare scene: pucks are gravity-free bodies far apart, so every
// velocity is the AI's doing.
#include "engine/core/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/ai/AIController.h"
#include "tests/support/Headless.h"

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::Vec3;
using Kestrune::Attributes::FloatVariable;
using State = AIController::AiState;
using testing_support::Headless;

// Owns the assets through which the controller gets its inputs and publishes its results. Tests
// set the player's averages, the tuning values and the puck lists here, start a round, and read
// the outcome from the controller or from the same assets. The assets outlive a single AI, so a
// test that builds several must switch the old one off before the next one starts.
class Ai : public Headless {
 public:
  Ai() {
    auto& assets = rt().assets();
    zone = &assets.create<SOR_PuckPosTracker>("zone");
    hits = &assets.create<SOR_PuckPosTracker>("hits");
    aiStats = &assets.create<SOR_StatsHolder>("aiStats");
    userStats = &assets.create<SOR_StatsHolder>("userStats");
    launch = &assets.create<SOR_SelectedAiLaunchPoint>("launch");
    selected = &assets.create<SOR_SelectedPuckData>("selected");
    for (auto*& v : vars)
      v = &assets.create<FloatVariable>();
    clearingPeriod().Value = 100;  // out of the way unless a test wants it
  }

  // The indices here must match the order in which ai() hands out vars; a mismatch would still
  // compile and tune the wrong thing.
  FloatVariable& positionAccuracy() { return *vars[0]; }
  FloatVariable& angleAccuracy() { return *vars[1]; }
  FloatVariable& lerpMultiplier() { return *vars[2]; }
  FloatVariable& delayMultiplier() { return *vars[3]; }
  FloatVariable& clearingPeriod() { return *vars[4]; }
  FloatVariable& shootDelay() { return *vars[5]; }

  engine::Transform& point(Vec3 at) {
    engine::SceneObject& o = object("point");
    o.transform().setPosition(at);
    return o.transform();
  }

  engine::Transform& puck(Vec3 at, float mass = 0.2f) {
    engine::SceneObject& o = object("puck");
    // Inactive while it is built, so the body and the collider become active with their final
    // mass, radius and gravity setting.
    o.setActive(false);
    o.setLayer(9);
    o.transform().setPosition(at);
    auto& body = o.addComponent<engine::Rigidbody>();
    body.useGravity = false;
    body.mass = mass;
    o.addComponent<engine::SphereCollider>().radius = 0.2f;
    o.setActive(true);
    return o.transform();
  }

  // An AI with every reference set, enabled after its fields.
  AIController& ai(std::vector<engine::Transform*> points, engine::Transform* target) {
    // The target may be null and the points empty for tests that start no round.
    engine::SceneObject& o = object("ai");
    o.setActive(false);
    auto& c = o.addComponent<AIController>();
    c.aiZonePucks = zone;
    c.aiHitZonePucks = hits;
    c.aiStatsHolder = aiStats;
    c.userStatsHolder = userStats;
    for (auto* p : points)
      c.launchPoints.emplace_back(p);
    c.puckTargetZone = target;
    c.selectedAiLaunchPoint = launch;
    c.selectedAiPuck = selected;
    c.aiPositionAccuracy = vars[0];
    c.aiAngleAccuracy = vars[1];
    c.aiLerpSpeedMultiplier = vars[2];
    c.aiMovePuckToLaunchZoneDelay = vars[3];
    c.aiMovePuckOutOfLaunchZoneDelay = vars[4];
    c.aiShootPuckDelay = vars[5];
    o.setActive(true);
    return c;
  }

  // The condition is tested before each step, so nothing runs if it already holds. Reaching the
  // limit, in simulated seconds, ends the loop silently; callers have to check the state they
  // waited for.
  void stepUntil(const std::function<bool()>& done, float limit = 5) {
    for (float t = 0; t < limit && !done(); t += frameTime)
      step();
  }

  // Only for objects made by puck(): the body is dereferenced without a check.
  static engine::Rigidbody& body(engine::Transform& t) {
    return *t.sceneObject().getComponent<engine::Rigidbody>();
  }

  SOR_PuckPosTracker* zone = nullptr;
  SOR_PuckPosTracker* hits = nullptr;
  SOR_StatsHolder* aiStats = nullptr;
  SOR_StatsHolder* userStats = nullptr;
  SOR_SelectedAiLaunchPoint* launch = nullptr;
  SOR_SelectedPuckData* selected = nullptr;
  FloatVariable* vars[6] = {};
};

TEST_F(Ai, TheShotStrengthFollowsTheLevelsPlayed) {
  AIController& c = ai({}, nullptr);
  // There is no force until a map has been loaded, so a test that shoots must call MapLoaded
  // first.
  EXPECT_EQ(c.currentAiShootForce, 0.f);
  ASSERT_EQ(c.currentAiShootForceLevel.size(), 50u);
  const engine::Value map;  // the map loader itself; not read
  struct Case {
    Objs args;
    float expected;
  };
  const float step = 66.666664f;
  // The force is 2500 plus a table entry times the step; level 3 has the entry 4, which gives
  // about 2766.7. The cases share one controller, and the row without a counter expects the value
  // left by the row before it, so their order matters.
  const Case cases[] = {
      {{map, 1}, 2500 + 1 * step},    {{map, 3}, 2500 + 4 * step},
      {{map, 49}, 2500 + 10 * step},  {{map, 47}, 2500 + 12 * step},
      {{map, 50}, 2500 + 10 * step},  {{map, 60}, 2500 + 10 * step},  // the last entry
      {{map, -3}, 2500 + 1 * step},  // the first entry, not memory before the table
      {{map}, 2500 + 1 * step},      // no counter: unchanged
      {{map, 2.5f}, 2500 + 1 * step},
  };
  for (const Case& k : cases) {
    c.MapLoaded(k.args);
    EXPECT_FLOAT_EQ(c.currentAiShootForce, k.expected);
  }
  // With an empty table there is nothing to look up, and the base force remains.
  c.currentAiShootForceLevel.clear();
  c.MapLoaded(Objs{map, 5});
  EXPECT_EQ(c.currentAiShootForce, 2500.f);
}

TEST_F(Ai, TheDrawNeverGivesTheLastLaunchPointAndTheNearestPuckIsTaken) {
  engine::Transform* p[] = {&point({-1, 0, 3}), &point({1, 0, 3}), &point({0, 0, 3.5f})};
  engine::Transform& nearA = puck({-1.2f, 0, 2});
  engine::Transform& nearB = puck({1.2f, 0, 2});
  zone->Add(&nearA);
  zone->Add(&nearB);
  struct Case {
    std::vector<engine::Transform*> points;
    std::set<engine::Transform*> drawn;
  };
  // One point is used as it is; two points give only the first, and three give the first two.
  const Case cases[] = {
      {{p[0]}, {p[0]}}, {{p[0], p[1]}, {p[0]}}, {{p[0], p[1], p[2]}, {p[0], p[1]}}};
  for (const Case& k : cases) {
    AIController& c = ai(k.points, p[2]);
    std::set<engine::Transform*> drawn;
    // If two points are drawn about evenly, the chance that 24 rounds miss one of them is 2 /
    // 2^24, roughly one in eight million.
    for (int round = 0; round < 24; ++round) {
      c.RoundStart(Objs{});
      stepUntil([&] { return c.aiState != State::idle; });
      // This also catches a wait that ran into its limit while the AI was still idle.
      ASSERT_EQ(c.aiState, State::puckMovingToLaunchZone);
      drawn.insert(launch->transform.get());
      // The puck nearer its drawn point wins; the point kept is the one drawn for the last puck.
      if (k.points.size() == 1) {
        // From the point at (-1, 0, 3), nearA is about 1.02 away and nearB about 2.42.
        EXPECT_EQ(c.selectedPuck(), &nearA);
      }
      EXPECT_EQ(c.selectedPuckBody(), &body(*c.selectedPuck()));
      EXPECT_EQ(selected->selectedPuck.get(), c.selectedPuck());  // published for the AI's sling
      EXPECT_EQ(selected->selectedPuckrRb.get(), c.selectedPuckBody());
      c.RoundComplete(Objs{});
      // Completing the round must clear both the controller's own selection and the published one,
      // or the sling would keep hold of a puck that was given up.
      EXPECT_EQ(c.selectedPuck(), nullptr);
      EXPECT_FALSE(selected->selectedPuck);
      EXPECT_FALSE(selected->selectedPuckrRb);
      EXPECT_EQ(c.aiState, State::idle);
    }
    EXPECT_EQ(drawn, k.drawn) << k.points.size() << " launch points";
    // The next case builds another AI on the same assets, so this one must stop competing for the
    // pucks.
    c.sceneObject().setActive(false);
  }
}

TEST_F(Ai, ThePaceIsThePlayersAveragesScaledByTheTuningValues) {
  struct Case {
    float playerDelay, delayFactor, playerSpeed, speedFactor;
    float delay, lerpSpeed;
  };
  // The wait is the player's delay times its factor, at most 0.8: 0.25 * 2 = 0.5, while 0.5 * 3 =
  // 1.5 becomes 0.8. The speed is the player's speed times its factor if that is above 2,
  // otherwise 4: 1.5 * 2 = 3 is kept, 1.5 * 1 falls back to 4.
  const Case cases[] = {
      {0, 1, 0, 1, 0, 4},            // no recorded averages: no wait, the fallback speed
      {0.5f, 1, 3, 1, 0.5f, 3},      //
      {0.25f, 2, 1.5f, 2, 0.5f, 3},  //
      {10, 1, 2, 1, 0.8f, 4},        // the wait is capped; a speed of exactly 2 is too slow
      {0.5f, 3, 1.5f, 1, 0.8f, 4},   //
  };
  engine::Transform& to = point({0, 0, 3});
  for (const Case& k : cases) {
    engine::Transform& p = puck({0, 0, 1});
    // Assigning the list drops the previous case's puck, which leaves this one as the only choice.
    zone->pucks = {&p};
    userStats->atAvgDelayAfterLaunch = k.playerDelay;
    delayMultiplier().Value = k.delayFactor;
    userStats->atAvgLerpSpeed = k.playerSpeed;
    lerpMultiplier().Value = k.speedFactor;
    AIController& c = ai({&to}, &to);
    c.RoundStart(Objs{});
    stepUntil([&] { return c.aiState != State::idle; });
    const double chosenAt = rt().time().time;
    stepUntil([&] { return p.position().z > 1; });
    EXPECT_FLOAT_EQ(c.delay, k.delay);
    EXPECT_FLOAT_EQ(c.aiLerpSpeed, k.lerpSpeed);
    // Both moments are noticed only at the end of a frame, hence the tolerance of one and a half
    // frames.
    EXPECT_NEAR(rt().time().time - chosenAt, k.delay, 1.5 * frameTime);
    // Two units at the sliding speed, kinematic all the way.
    const double slideFrom = rt().time().time;
    // The check sits inside the condition, so it runs for every frame of the slide. The position
    // is compared exactly: the slide must end on the point, not near it.
    stepUntil([&] {
      EXPECT_TRUE(body(p).isKinematic);
      return p.position() == to.position();
    });
    // From z = 1 to z = 3 is two units, so a speed of 4 takes 0.5 s and a speed of 3 about 0.67 s.
    EXPECT_NEAR(rt().time().time - slideFrom, 2 / k.lerpSpeed, 1.5 * frameTime);
    EXPECT_NEAR(aiStats->pgAvglerpTime, 2 / k.lerpSpeed, 1.5 * frameTime) << k.playerDelay;
    EXPECT_NEAR(aiStats->pgAvgLerpSpeed, k.lerpSpeed, 0.15f);
    c.sceneObject().setActive(false);
    p.sceneObject().setActive(false);
  }
}

TEST_F(Ai, AShotFiresFromTheLaunchPointTowardsTheTargetWithTheErrorOnX) {
  engine::Transform& from = point({1, 0, 3});
  engine::Transform& target = point({0, 0, 0});
  engine::Transform& p = puck({1, 0, 2}, 0.5f);  // the acceleration ignores the mass
  zone->Add(&p);
  shootDelay().Value = 0.3f;
  angleAccuracy().Value = 0.2f;
  AIController& c = ai({&from}, &target);
  // Level 1 gives a force of 2500 + 66.67, about 2566.7; without this call the shot would have
  // none.
  c.MapLoaded(Objs{engine::Value(), 1});
  c.RoundStart(Objs{});
  stepUntil([&] { return p.position() == from.position(); });
  const double arrived = rt().time().time;
  stepUntil([&] { return c.aiState == State::puckShot; });
  EXPECT_NEAR(rt().time().time - arrived, 0.3, 1.5 * frameTime);
  EXPECT_FALSE(body(p).isKinematic);
  // From (1, 0, 3) to the origin the unit direction is about (-0.316, 0, -0.949). launchDirection
  // keeps this exact aim; the error shows only in the velocity.
  const Vec3 d = Vec3{-1, 0, -3}.normalized();
  EXPECT_NEAR(c.launchDirection.x, d.x, 1e-5f);
  EXPECT_NEAR(c.launchDirection.z, d.z, 1e-5f);
  EXPECT_EQ(aiStats->pgAvgShotForceGenerated, c.currentAiShootForce);
  step();  // the physics step that applies it
  const Vec3 v = body(p).velocity();
  // The force acts as an acceleration for one step of 1/60 s, which gives about 42.8 units per
  // second whatever the puck weighs.
  const float dv = c.currentAiShootForce / 60;
  EXPECT_NEAR(v.z, d.z * dv, 0.01f * dv);  // z and y exactly as aimed, x off by at most 0.2
  EXPECT_NEAR(v.y, 0, 1e-3f);
  // The error may shift x by 0.2 of the full speed change; the extra hundredth is the same slack
  // that z gets.
  EXPECT_NEAR(v.x, d.x * dv, 0.2f * dv + 0.01f * dv);
  stepUntil([&] { return c.aiState == State::idle; });
  EXPECT_EQ(c.selectedPuck(), nullptr);
  EXPECT_FALSE(selected->selectedPuck);
}

TEST_F(Ai, TheClearingLoopShovesTheLaunchAreaAlternatelyAndSkipsTheSelection) {
  engine::Transform& to = point({0, 0, 3});
  engine::Transform* h[] = {&puck({-3, 0, 3}), &puck({-1.5f, 0, 3}, 0.4f),
                            &puck({1.5f, 0, 3}, 0.4f), &puck({3, 0, 3})};
  for (auto* t : h)
    hits->Add(t);
  zone->Add(h[0]);  // the only puck to choose: the selected one, first in the hit zone too
  // The wait of 10 is cut to 0.8 s, so the first shove at 0.5 s finds the selected puck still at
  // rest.
  userStats->atAvgDelayAfterLaunch = 10;  // it waits 0.8 s before sliding
  delayMultiplier().Value = 1;
  clearingPeriod().Value = 0.5f;
  AIController& c = ai({&to}, &to);
  c.RoundStart(Objs{});
  // Doubled loops would shove twice per period and show up below as twice the expected velocity.
  c.RoundStart(Objs{});  // a repeated start does not add a second pair of loops
  stepUntil([&] { return body(*h[1]).velocity().lengthSquared() > 0; }, 1);
  // The first shove comes after a full period, not at the start of the round.
  EXPECT_NEAR(rt().time().time, 0.5, 1.5 * frameTime);
  EXPECT_EQ(c.selectedPuck(), h[0]);
  // Force for one physics step: dv = 300 / m / 60.
  const float dv = 300 / 0.4f / 60;
  // The selected puck still counts in the alternation: the pucks after it keep the directions of
  // their places 1, 2 and 3.
  EXPECT_EQ(body(*h[0]).velocity(), Vec3{});
  EXPECT_NEAR(body(*h[1]).velocity().x, dv, 1e-3f);  // odd: to +x
  EXPECT_NEAR(body(*h[1]).velocity().z, -dv, 1e-3f);
  EXPECT_NEAR(body(*h[2]).velocity().x, -dv, 1e-3f);  // even: to -x
  EXPECT_NEAR(body(*h[2]).velocity().z, -dv, 1e-3f);
  EXPECT_NEAR(body(*h[3]).velocity().x, 300 / 0.2f / 60, 1e-3f);
  advance(0.5f);
  EXPECT_NEAR(body(*h[1]).velocity().z, -2 * dv, 1e-3f);  // the next period's shove
}

TEST_F(Ai, ACompletedOrDisabledRoundStopsEverythingAndLetsThePuckGo) {
  engine::Transform& to = point({0, 0, 3});
  engine::Transform& p = puck({0, 0, 0});
  zone->Add(&p);
  // A puck in the hit zone and a short period keep the clearing loop busy too, so the routine
  // count below covers more than the slide.
  hits->Add(&puck({2, 0, 3}));
  clearingPeriod().Value = 0.1f;
  AIController& c = ai({&to}, &to);
  for (const char* how : {"complete", "disable"}) {
    c.RoundStart(Objs{});
    // Stops the round in mid-slide, between z = 0 and the point at z = 3, while the puck is
    // kinematic.
    stepUntil([&] { return p.position().z > 1; });
    ASSERT_TRUE(body(p).isKinematic) << how;
    if (std::string(how) == "complete") {
      c.RoundComplete(Objs{});
    } else {
      c.setEnabled(false);
    }
    EXPECT_TRUE(c.isRoundComplete);
    EXPECT_EQ(c.aiState, State::idle);
    EXPECT_EQ(c.selectedPuck(), nullptr);
    EXPECT_FALSE(body(p).isKinematic) << "a stopped move must not leave the puck frozen";
    EXPECT_EQ(rt().routines().count(), 0u);
    const Vec3 at = p.position();
    // A leftover move or shot would shift the puck within this second; without gravity nothing
    // else does.
    advance(1);
    EXPECT_EQ(p.position(), at);
    c.setEnabled(true);
    // Back to the start, or the next pass would find z above 1 at once and stop the round before
    // any slide.
    p.setPosition({0, 0, 0});
  }
}

TEST_F(Ai, ASelectionThatGoesDuringTheWaitEndsTheMoveUntilTheNextRound) {
  engine::Transform& to = point({0, 0, 3});
  engine::Transform& p = puck({0, 0, 0});
  zone->Add(&p);
  userStats->atAvgDelayAfterLaunch = 0.5f;
  AIController& c = ai({&to}, &to);
  c.RoundStart(Objs{});
  stepUntil([&] { return c.aiState != State::idle; });
  // Destroyed right after it was chosen, before it has reached the launch point.
  rt().destroy(&p.sceneObject());
  zone->Add(&puck({0, 0, 1}));
  advance(2);
  // The new puck is not picked up in this round: the move has ended, but the state stays where it
  // was. totalShots is already 1 although nothing was fired, so it does not count completed shots.
  EXPECT_EQ(c.aiState, State::puckMovingToLaunchZone);
  EXPECT_EQ(c.totalShots, 1);
  // A new start must get the AI out of that leftover state and let it choose again.
  c.RoundStart(Objs{});
  stepUntil([&] { return c.aiState != State::idle; });
  EXPECT_NE(c.selectedPuck(), nullptr);
}

}  // namespace
