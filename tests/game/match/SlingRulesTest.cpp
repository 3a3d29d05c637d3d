// The sling's rules on a bare launch area: force strength, pull factor, pushing the other pucks,
// one shot per release, and the band and arrow of each side.
#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneObject.h"
#include "engine/routing/PointerRouter.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/match/SlingForceController.h"
#include "game/match/SlingLineRendererController.h"
#include "tests/support/Headless.h"

#include <cmath>
#include <vector>

namespace {

using testing_support::Headless;

// Drives the two slings and their bands through physics steps and checks force, pushing, release
// handling and drawing. The fixture builds a floor, one launch area per side and the assets they
// share: selections, upgrade level, aim and map-loaded notice, so changing one fixture member
// reaches both slings. A player's shot needs an order: invoke mapLoaded so there is a strength,
// mark a puck with hold, press, step until the sling has captured it, release, then step until the
// shot is done. Between measurements place puts a puck back and stops it, so earlier pushes do not
// leak into the next check.
class SlingRules : public Headless {
 public:
  SlingRules() {
    pointer = &rt().addSubsystem(std::make_unique<engine::ScriptedPointer>());
    aimVar.Value = {0, 0, -1};
    buff.level = 1;

    auto& floor = object("floor");
    floor.setActive(false);  // configured before its collider enters the world
    floor.transform().setPosition({0, -0.1f, 0});
    floor.addComponent<engine::BoxCollider>().size = {6, 0.2f, 9};
    floor.setActive(true);

    target = &object("target").transform();
    launchPoint = &object("launchPoint").transform();
    launchPoint->setPosition({1, 0, 3});
    launchAsset.transform = launchPoint;
    player = &area("PlayerArea", -2.975f, false);
    ai = &area("AIArea", 2.975f, true);
  }

  // The area stays inactive until its fields are set, so the components start with their links in
  // place. The box is 1.45 deep: the player's, centred at z -2.975, runs from -3.7 to -2.25, so
  // its front edge lies on the band line. The AI's is the mirror image, from 2.25 to 3.7.
  engine::SceneObject& area(const std::string& name, float z, bool isAI) {
    auto& o = object(name);
    o.setActive(false);
    o.transform().setPosition({0, 0.25f, z});
    auto& box = o.addComponent<engine::BoxCollider>();
    box.size = {4.8f, 0.5f, 1.45f};
    box.isTrigger = true;
    auto& sling = o.addComponent<SlingForceController>();
    sling.isAI = isAI;
    sling.levelBuffData = &buff;
    sling.selectedUserPuckData = &userSelection;
    sling.selectedAiPuckData = &aiSelection;
    sling.statsHolder = &stats;
    sling.OnPlayerSlingReleased = &released;
    sling.userShotDirection = {{false, {}, &aimVar}};
    sling.OnMapLoaded.list.push_back({});
    sling.OnMapLoaded.list.back().speaker = &mapLoaded;
    sling.OnMapLoaded.list.back().eventName = "OnResponse";
    auto& band = o.addComponent<SlingLineRendererController>();
    band.isAI = isAI;
    band.selectedUserPuckData = &userSelection;
    auto& line = o.addComponent<engine::LineRenderer>();
    line.positions = {{-2, 0.07f, -2.25f}, {0, 0.07f, -2.25f}, {2, 0.07f, -2.25f}};
    band.lineRenderer = &line;
    band.puckTemplate = rt().assets().loadTemplate("Puck").value();
    auto& arrow = object(name + "Arrow");
    arrow.setActive(false);
    band.forwardArrow = &arrow.transform();
    band.muzzleEffectParticle = &object(name + "Muzzle").transform();
    band.userShotDirection = {{false, {}, &aimVar}};
    band.selectedAiLaunchPoint = &launchAsset;
    band.aiPuckTargetZone = target;
    o.setActive(true);
    return o;
  }

  engine::SceneObject& puck(const std::string& name, engine::Vec3 at) {
    auto& o = object(name);
    o.setActive(false);
    o.setLayer(9);
    o.transform().setPosition(at);
    auto& body = o.addComponent<engine::Rigidbody>();
    body.mass = 0.2f;
    body.freezeRotationX = body.freezeRotationZ = true;
    auto& c = o.addComponent<engine::CylinderCollider>();
    c.radius = 0.225f;
    c.height = 0.14f;
    o.setActive(true);
    return o;
  }
  static engine::Rigidbody& body(engine::SceneObject& o) {
    return *o.getComponent<engine::Rigidbody>();
  }
  static void place(engine::SceneObject& o, engine::Vec3 at) {
    o.transform().setPosition(at);
    body(o).setVelocity({});
    body(o).setAngularVelocity({});
  }
  // Fills in both the transform and the body by hand, as no control picks up pucks on this bare
  // area. The sling captures the puck later, while the pointer is down.
  void hold(engine::SceneObject& o) {
    userSelection.selectedPuck = &o.transform();
    userSelection.selectedPuckrRb = &body(o);
  }

  SlingForceController& playerSling() { return *player->getComponent<SlingForceController>(); }
  SlingLineRendererController& band(engine::SceneObject& area) {
    return *area.getComponent<SlingLineRendererController>();
  }
  engine::LineRenderer& line(engine::SceneObject& area) {
    return *area.getComponent<engine::LineRenderer>();
  }

  engine::ScriptedPointer* pointer = nullptr;
  SOR_SelectedPuckData userSelection, aiSelection;
  SOR_StatsHolder stats;
  Kestrune::Attributes::Vector3Variable aimVar;
  LevelBuffData buff;
  Tamsel::Events::EventObject released, mapLoaded;
  SOR_SelectedAiLaunchPoint launchAsset;
  engine::SceneObject* player = nullptr;
  engine::SceneObject* ai = nullptr;
  engine::Transform* target = nullptr;
  engine::Transform* launchPoint = nullptr;
};

TEST_F(SlingRules, TheMapLoadedNoticeSetsTheStrengthFromTheUpgradeLevel) {
  EXPECT_EQ(playerSling().currentForceStrength, 0.f) << "no force until the map loads";
  // Each level adds 66.6667 to a base of 2000: level 1 gives 2066.6667 and level 3 gives 2200. The
  // notice's payload stays 7 throughout, so the strength has to come from the level and not from
  // the payload.
  for (auto [level, strength] : {std::pair{0, 2000.f}, {1, 2066.6667f}, {3, 2200.f}}) {
    buff.level = level;
    mapLoaded.Invoke(Objs{engine::Value(), std::int32_t{7}});
    EXPECT_NEAR(playerSling().currentForceStrength, strength, 1e-3f) << "level " << level;
    EXPECT_EQ(ai->getComponent<SlingForceController>()->currentForceStrength,
              playerSling().currentForceStrength);
  }
}

TEST_F(SlingRules, TheShotGrowsWithThePullBehindTheBandLine) {
  mapLoaded.Invoke();
  auto& p = puck("puck", {0, 0.07f, -3});
  step();
  const float strength = playerSling().currentForceStrength;
  // The factor is the distance from the band line, |2.25 - |z||: 0.2 at z -2.45 and 1 at z -3.25.
  // At z -2.34 that distance is 0.09 but 0.05 is expected, so a short pull gets a fixed small
  // factor instead of its own length.
  for (auto [z, factor] :
       {std::pair{-2.25f, 0.05f}, {-2.34f, 0.05f}, {-2.45f, 0.2f}, {-3.25f, 1.f}}) {
    SCOPED_TRACE(z);
    // totalForce runs on over the shots, so only the difference belongs to this one.
    const float before = playerSling().totalForce;
    place(p, {0, 0.07f, z});
    hold(p);
    pointer->press({});
    // Captured as the held puck while in the area with the pointer down; the push it got before
    // that is undone.
    step(5);
    ASSERT_EQ(playerSling().puck.get(), &p.transform());
    place(p, {0, 0.07f, z});
    step(2);
    pointer->release();
    step();
    ASSERT_TRUE(playerSling().slingReleased);
    // Nothing on this bare area lets go of the puck on release, so the test empties the selection
    // itself.
    userSelection.Clear();
    step(6);
    EXPECT_FALSE(playerSling().slingReleased);
    EXPECT_NEAR(playerSling().totalForce - before, strength * factor, 1e-2f);
    EXPECT_GT(body(p).velocity().z, 0.f) << "fired forward, against the aim";
  }
  EXPECT_EQ(playerSling().totalShots, 4.f);
  // The factors add up to 1.3, so the mean over four shots is 0.325 of the strength, about 671.67
  // at level 1.
  EXPECT_NEAR(stats.pgAvgShotForceGenerated, strength * (0.05f + 0.05f + 0.2f + 1.f) / 4, 1e-2f);
}

TEST_F(SlingRules, EachSideKeepsItsAreaClearButNotOfItsOwnHeldPuck) {
  auto& held = puck("held", {-1, 0.07f, -3});
  auto& loose = puck("loose", {1, 0.07f, -3});
  auto& aiHeld = puck("aiHeld", {-1, 0.07f, 3});
  auto& aiLoose = puck("aiLoose", {1, 0.07f, 3});
  hold(held);
  aiSelection.selectedPuck = &aiHeld.transform();
  pointer->press({});
  for (int i = 0; i < 10 && !playerSling().puck; ++i)
    step();
  step();
  place(held, {-1, 0.07f, -3});  // pushed once before it was captured
  step(10);
  // Loose pucks are driven towards the middle of the board, which is +z for the player's area and
  // -z for the AI's. The AI's held puck was never put back by the test: being selected is enough
  // to leave it alone.
  EXPECT_GT(body(loose).velocity().z, 1.f);
  EXPECT_LT(body(aiLoose).velocity().z, -1.f);
  EXPECT_NEAR(body(held).velocity().z, 0.f, 0.05f);
  EXPECT_NEAR(body(aiHeld).velocity().z, 0.f, 0.05f);
}

TEST_F(SlingRules, ASecondReleaseWhileFiringIsIgnored) {
  mapLoaded.Invoke();
  auto& p = puck("puck", {0, 0.07f, -3});
  hold(p);
  pointer->press({});
  step(3);
  pointer->release();
  step();
  // The flag is still set from the first release during this second press and release, so the
  // second must not count as another shot.
  pointer->press({});
  step();
  pointer->release();
  step();
  ASSERT_TRUE(playerSling().slingReleased);
  step(10);
  EXPECT_EQ(playerSling().totalShots, 1.f);
}

TEST_F(SlingRules, ThePlayersBandFollowsThePuckAndRestsWhenItLeaves) {
  auto& p = puck("puck", {0.5f, 0.07f, -2.6f});
  step(3);
  const float half = 0.5f * 0.45f;  // half the puck template's x scale
  EXPECT_EQ(band(*player).startPos, (engine::Vec3{0, 0.07f, -2.25f}));
  // Read after the steps, since a puck that is not held gets pushed and has moved. The band's
  // middle point sits 0.1 plus half a puck behind the centre, 0.325 in all.
  engine::Vec3 c = p.transform().position();
  engine::Vec3 point = line(*player).positions[1];
  EXPECT_NEAR(point.x, c.x, 1e-4f);
  EXPECT_NEAR(point.z, c.z - 0.1f - half, 1e-4f);
  EXPECT_FALSE(band(*player).forwardArrow->sceneObject().activeSelf());

  hold(p);
  pointer->press({});
  step(2);
  c = p.transform().position();
  point = line(*player).positions[1];
  EXPECT_NEAR(point.z, c.z - 0.1f - half, 1e-4f);
  engine::Transform& arrow = *band(*player).forwardArrow;
  EXPECT_TRUE(arrow.sceneObject().activeSelf());
  // The arrow stands 0.25 in front of the pulled point, and its length grows with the pull. With
  // that point at z -2.925 the z scale would be 0.675 / 5 = 0.135.
  EXPECT_NEAR(arrow.position().z, point.z + 0.25f, 1e-4f);
  EXPECT_NEAR(arrow.localScale().z, std::abs(2.25f - std::abs(point.z)) / 5, 1e-4f);
  // Aiming straight back turns the arrow half round: it points down the board.
  EXPECT_NEAR((arrow.rotation() * engine::Vec3::forward()).z, -1.f, 1e-4f);
  EXPECT_EQ(band(*player).muzzleEffectParticle->position(), point);

  pointer->release();
  userSelection.Clear();
  place(p, {0.5f, 0.07f, -1});
  step(2);
  EXPECT_EQ(line(*player).positions[1], band(*player).startPos);
  EXPECT_FALSE(arrow.sceneObject().activeSelf());
  const engine::Vec3 f = arrow.rotation() * engine::Vec3::forward();
  const float yaw = std::atan2(f.x, f.z) * 180.f / 3.14159265f;
  // Yaw 0 points straight up the board. The hidden arrow has lost its half turn, and its resting
  // angle is checked only as a range around zero.
  EXPECT_GE(yaw, -20.5f);
  EXPECT_LE(yaw, 19.5f);
}

TEST_F(SlingRules, TheAisArrowTurnsTowardsTheAimOnlyAfterHalfASecond) {
  auto& p = puck("puck", {0, 0.07f, 1});
  step(2);
  place(p, {0, 0.07f, 3.2f});
  aiSelection.selectedPuck = &p.transform();  // held by the AI: not pushed out
  engine::Transform& arrow = *band(*ai).forwardArrow;
  // The aim from the launch point (1, 0, 3) to the target at the origin, as yaw.
  const float aimYaw = std::atan2(-1.f, -3.f) * 180.f / 3.14159265f;
  auto yawOf = [](const engine::Transform& t) {
    const engine::Vec3 f = t.rotation() * engine::Vec3::forward();
    return std::atan2(f.x, f.z) * 180.f / 3.14159265f;
  };
  // As on the player's side, the arrow's forward axis runs against the shot.
  auto offAim = [&](float yaw) { return std::abs(std::remainder(yaw - aimYaw, 360.f)); };

  step(2);
  const float start = yawOf(arrow);
  EXPECT_TRUE(arrow.sceneObject().activeSelf());
  advance(0.3f);
  EXPECT_NEAR(yawOf(arrow), start, 1e-3f) << "still within the first half second";
  // Mirrored from the player's side: the band lies behind the puck towards +z.
  EXPECT_NEAR(line(*ai).positions[1].z, p.transform().position().z + 0.1f + 0.5f * 0.45f, 1e-3f);
  advance(2.f);
  // The aim yaw is about -161.6 degrees, so the arrow ends near 18.4, half a turn away. offAim
  // wraps the difference into -180 to 180 before taking its size, so a full turn cannot spoil the
  // comparison.
  EXPECT_NEAR(offAim(yawOf(arrow)), 180.f, 1.f);
}

}  // namespace
