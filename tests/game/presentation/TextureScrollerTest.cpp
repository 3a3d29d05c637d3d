#include "engine/core/SceneObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "game/presentation/TextureScroller.h"
#include "tests/support/Headless.h"

namespace {

class TextureScrollers : public testing_support::Headless {
 protected:
  TextureScrollers() { frameTime = 0.1f; }

  template <class T>
  T& scroller() {
    auto& o = object("background");
    renderer = &o.addComponent<engine::MeshRenderer>();
    auto& s = o.addComponent<T>();
    s.meshRenderer = renderer;
    s.texture = "textures/patterns/Pattern.png";
    s.tile = {3, 2};
    return s;
  }
  engine::Vec2 mainOffset() const { return renderer->drawnMaterial()->mainTextureOffset; }

  engine::MeshRenderer* renderer = nullptr;
};

void expectNear(engine::Vec2 a, engine::Vec2 b, int frame) {
  EXPECT_NEAR(a.x, b.x, 1e-5f) << "frame " << frame;
  EXPECT_NEAR(a.y, b.y, 1e-5f) << "frame " << frame;
}

TEST_F(TextureScrollers, RepeatTintsTilesAndDriftsOnUnscaledTime) {
  auto& s = scroller<TextureRepeat>();
  s.baseColor = {0.5f, 0.5f, 1, 1};
  s.offsetSpeed = {0.2f, -0.1f};
  rt().time().timeScale = 0;  // menus scroll while the game is frozen
  step();
  const engine::Material* m = renderer->drawnMaterial();
  EXPECT_EQ(m->GetColor("_BaseColor"), s.baseColor);
  EXPECT_EQ(m->GetTexture("_MainTex"), s.texture);
  EXPECT_EQ(m->mainTextureScale, (engine::Vec2{3, 2}));
  step(4);
  expectNear(mainOffset(), {0.1f, -0.05f}, 5);  // half a second
}

// The clamped scrollers run from their start towards their end and jump back when near it:
// within 0.1 for a mesh, within 0.01 for a sprite.
TEST_F(TextureScrollers, ClampsJumpBackNearTheEnd) {
  auto& mesh = scroller<TextureClamp>();
  mesh.offset = {0.2f, 0};
  mesh.offsetStart = {0.2f, 0};
  mesh.offsetEnd = {0.45f, 0};
  mesh.offsetSpeed = {1, 0};                       // 0.1 a frame
  const float meshOffsets[] = {0.3f, 0.2f, 0.3f};  // 0.4 is within 0.1 of the end
  for (int frame = 0; frame < 3; ++frame) {
    step();
    expectNear(mainOffset(), {meshOffsets[frame], 0}, frame);
    expectNear(mesh.currOffset, {meshOffsets[frame], 0}, frame);
  }

  rt().destroy(&mesh.sceneObject());
  step();
  auto& sprite = scroller<SpriteTextureClamp>();
  sprite.offsetEnd = {0, 0.3f};
  sprite.offsetSpeed = {0, 1};
  const float spriteOffsets[] = {0.1f, 0.2f, 0.f, 0.1f};  // 0.3 hits the end
  for (int frame = 0; frame < 4; ++frame) {
    step();
    expectNear(mainOffset(), {0, spriteOffsets[frame]}, frame);
  }
}

// The parallax moves the texture against the target's movement, the first frame counting the
// target's whole position.
TEST_F(TextureScrollers, OffsetFollowsTheTargetAgainstItsMovement) {
  auto& s = scroller<TextureOffset>();
  auto& target = object("target");
  target.transform().setPosition({2, 4, 9});
  s.target = &target.transform();
  s.offsetFactor = 0.5f;
  step();
  expectNear(mainOffset(), {-1, -2}, 0);
  target.transform().setPosition({3, 4, 0});
  step();
  expectNear(mainOffset(), {-1.5f, -2}, 1);
  step();
  expectNear(mainOffset(), {-1.5f, -2}, 2);
  EXPECT_EQ(s.lastTargetPos, (engine::Vec3{3, 4, 0}));
}

}  // namespace
