#include "engine/core/SceneObject.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/RenderRegistry.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/TextMesh.h"
#include "engine/graphics/TrailRenderer.h"
#include "tests/support/Headless.h"

namespace engine {
namespace {

using testing_support::Headless;

class RegistryTest : public Headless {
 protected:
  RegistryTest() : registry(rt().addSubsystem(std::make_unique<graphics::RenderRegistry>())) {}
  graphics::RenderRegistry& registry;
};

// The registry holds exactly the live renderers: enable and disable, object activity and
// destruction all move them in and out.
TEST_F(RegistryTest, FollowsEnableDisableAndDestroy) {
  MeshRenderer& mesh = add<MeshRenderer>("mesh");
  LineRenderer& line = mesh.sceneObject().addComponent<LineRenderer>();
  TextMesh& text = add<TextMesh>("text");
  Light& light = add<Light>("light");
  auto counts = [&] {
    return std::vector<std::size_t>{registry.meshes.size(), registry.lines.size(),
                                    registry.texts.size(), registry.lights.size()};
  };
  EXPECT_EQ(counts(), (std::vector<std::size_t>{1, 1, 1, 1}));
  mesh.setEnabled(false);
  text.sceneObject().setActive(false);
  EXPECT_EQ(counts(), (std::vector<std::size_t>{0, 1, 0, 1}));
  mesh.setEnabled(true);
  text.sceneObject().setActive(true);
  EXPECT_EQ(counts(), (std::vector<std::size_t>{1, 1, 1, 1}));
  rt().destroy(&mesh.sceneObject());
  rt().destroy(&light);
  step();
  EXPECT_EQ(counts(), (std::vector<std::size_t>{0, 0, 1, 0}));
  (void)line;
}

// Without a registry (a headless run) the components load and live without registering.
TEST_F(Headless, RenderersLiveWithoutGraphics) {
  ASSERT_EQ(graphics::RenderRegistry::find(), nullptr);
  MeshRenderer& mesh = add<MeshRenderer>("mesh");
  step();
  mesh.setEnabled(false);
  rt().destroy(&mesh.sceneObject());
  step();
}

class MaterialTest : public Headless {
 protected:
  void SetUp() override {
    shared = &rt().assets().create<Material>("shared");
    shared->baseColor = {0.2f, 0.3f, 0.4f, 1};
    shared->mainTexture = "textures/felt.png";
    a = &add<MeshRenderer>("a");
    b = &add<MeshRenderer>("b");
    a->setMaterial(shared);
    b->setMaterial(shared);
  }
  Material* shared = nullptr;
  MeshRenderer *a = nullptr, *b = nullptr;
};

// Changing a colour through material() changes that renderer only; the copy starts as the
// shared material and a new shared material drops it.
TEST_F(MaterialTest, OwnCopyOnChange) {
  EXPECT_FALSE(a->hasOwnMaterial());
  a->material()->SetColor("_EmissionColor", {1, 0, 0, 1});
  EXPECT_TRUE(a->hasOwnMaterial());
  EXPECT_EQ(a->drawnMaterial()->GetColor("_EmissionColor"), (Color{1, 0, 0, 1}));
  EXPECT_EQ(a->drawnMaterial()->GetColor("_BaseColor"), shared->baseColor);
  EXPECT_EQ(a->drawnMaterial()->GetTexture("_MainTex"), "textures/felt.png");
  EXPECT_EQ(shared->GetColor("_EmissionColor"), (Color{0, 0, 0, 1}));
  EXPECT_EQ(b->drawnMaterial(), shared);
  EXPECT_EQ(a->material(), a->material());

  a->setMaterial(shared);
  EXPECT_FALSE(a->hasOwnMaterial());
  EXPECT_EQ(a->drawnMaterial(), shared);
}

TEST_F(MaterialTest, PropertiesByName) {
  EXPECT_TRUE(shared->HasProperty("_BaseColor"));
  EXPECT_TRUE(shared->HasProperty("_EmissionColor"));
  EXPECT_TRUE(shared->HasProperty("_MainTex"));
  EXPECT_FALSE(shared->HasProperty("_Glossiness"));
  // Unknown names change nothing and read as white.
  shared->SetColor("_Glossiness", {0, 0, 0, 0});
  EXPECT_EQ(shared->GetColor("_Glossiness"), (Color{1, 1, 1, 1}));
  EXPECT_EQ(shared->baseColor, (Color{0.2f, 0.3f, 0.4f, 1}));
  shared->SetTextureOffset("_MainTex", {0.5f, 0});
  EXPECT_EQ(shared->mainTextureOffset, (Vec2{0.5f, 0}));
}

// Without a shared material the renderer's own copy is plain white.
TEST_F(Headless, OwnMaterialWithoutSharedIsWhite) {
  MeshRenderer& r = add<MeshRenderer>("r");
  EXPECT_EQ(r.drawnMaterial(), nullptr);
  EXPECT_EQ(r.material()->GetColor("_BaseColor"), (Color{1, 1, 1, 1}));
}

TEST_F(Headless, LinePositions) {
  LineRenderer& line = add<LineRenderer>("line");
  line.setPositionCount(3);
  line.SetPosition(1, {1, 2, 3});
  line.SetPosition(3, {9, 9, 9});  // out of range: ignored
  line.SetPosition(-1, {9, 9, 9});
  EXPECT_EQ(line.positionCount(), 3);
  EXPECT_EQ(line.GetPosition(1), (Vec3{1, 2, 3}));
  EXPECT_EQ(line.GetPosition(5), Vec3{});
  const Vec3 points[2] = {{1, 0, 0}, {2, 0, 0}};
  line.SetPositions(points);
  EXPECT_EQ(line.positions, (std::vector<Vec3>{{1, 0, 0}, {2, 0, 0}}));
}

class ParticleTest : public Headless {
 protected:
  ParticleSystem& system(bool looping) {
    auto& ps = add<ParticleSystem>("sparks");
    ps.looping = looping;
    ps.rateOverTime = 0;
    ps.startLifetime = 0.5f;
    ps.bursts = {{0, 5}};
    ps.duration = 1;
    return ps;
  }
};

// A burst fires at the start of each cycle; particles die after their lifetime; a system that
// does not loop stops after one cycle and stays alive until its last particle is gone.
TEST_F(ParticleTest, BurstsLifetimeAndEnd) {
  ParticleSystem& once = system(false);
  ParticleSystem& loop = system(true);
  step();
  EXPECT_EQ(once.particleCount(), 5);
  advance(0.6f);
  EXPECT_EQ(once.particleCount(), 0);
  advance(0.5f);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_FALSE(once.IsAlive());
  EXPECT_TRUE(loop.isPlaying());
  EXPECT_EQ(loop.particleCount(), 5);  // the second cycle's burst
}

TEST_F(ParticleTest, RateEmitAndCap) {
  ParticleSystem& ps = system(true);
  ps.bursts.clear();
  ps.rateOverTime = 30;
  ps.startLifetime = 10;
  advance(1);
  EXPECT_NEAR(ps.particleCount(), 30, 1);
  ps.Stop();
  ps.maxParticles = 35;
  ps.Emit(20);
  EXPECT_EQ(ps.particleCount(), 35);
  advance(0.5f);
  EXPECT_EQ(ps.particleCount(), 35);  // stopped: no more from the rate
  ps.Clear();
  EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleTest, GravityAndColourOverLife) {
  ParticleSystem& ps = system(false);
  ps.startSpeed = 0;
  ps.gravityModifier = 1;
  ps.startColor = {1, 0, 0, 1};
  ps.endColor = {0, 0, 1, 0};
  step();
  advance(0.25f);
  ASSERT_EQ(ps.particleCount(), 5);
  const ParticleSystem::Particle& p = ps.particles()[0];
  EXPECT_LT(p.position.y, -0.2f);
  const Color c = ps.colorOf(p);
  EXPECT_NEAR(c.r, 1 - p.age / p.lifetime, 1e-5f);
  EXPECT_NEAR(c.a, 1 - p.age / p.lifetime, 1e-5f);
}

// Bounds cover the drawn mesh after the transform: a sprite by its drawn size, a turned plane by
// its extent along the axes it was turned onto.
TEST_F(Headless, RendererBoundsFollowSizeAndTransform) {
  SpriteRenderer& sprite = add<SpriteRenderer>("sprite");
  sprite.size = {4, 2};
  sprite.transform().setPosition({1, 1, 0});
  sprite.transform().setLocalScale({0.5f, 3, 1});
  const render::Bounds s = sprite.bounds();
  EXPECT_FLOAT_EQ(s.size().x, 2);
  EXPECT_FLOAT_EQ(s.size().y, 6);
  EXPECT_FLOAT_EQ(s.center().x, 1);

  MeshRenderer& plane = add<MeshRenderer>("plane");
  plane.mesh = render::Primitive::Plane;
  plane.transform().setRotation(Quat::euler({-90, 0, 0}));
  const render::Bounds p = plane.bounds();
  EXPECT_NEAR(p.size().x, 10, 1e-4f);
  EXPECT_NEAR(p.size().y, 10, 1e-4f);
  EXPECT_NEAR(p.size().z, 0, 1e-4f);
}

// A trail keeps the places its object passed within its time, newest first and no closer
// together than its minimum distance; the object's present place always leads.
TEST_F(Headless, TrailKeepsRecentPlacesNewestFirst) {
  TrailRenderer& trail = add<TrailRenderer>("trail");
  trail.time = 0.1f;
  trail.minVertexDistance = 0.5f;
  frameTime = 0.05f;
  step();
  trail.transform().setPosition({0.2f, 0, 0});  // too close for a point of its own
  step();
  ASSERT_EQ(trail.positions.size(), 2u);
  EXPECT_EQ(trail.positions[0], (Vec3{0.2f, 0, 0}));
  EXPECT_EQ(trail.positions[1], (Vec3{0, 0, 0}));
  trail.transform().setPosition({1, 0, 0});
  step();
  EXPECT_EQ(trail.positions, (std::vector<Vec3>{{1, 0, 0}, {0, 0, 0}}));
  step(3);  // the first point is past its time; the newest one stays
  EXPECT_EQ(trail.positions, (std::vector<Vec3>{{1, 0, 0}}));
  trail.Clear();
  EXPECT_TRUE(trail.positions.empty());
}

}  // namespace
}  // namespace engine
