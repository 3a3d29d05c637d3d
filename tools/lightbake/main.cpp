// gapshot_lightbake <content dir>: bakes each arena's board light textures from the arena scene's
// own static meshes and its theme's sky, into <content dir>/textures/lightmaps/.
#include "engine/Engine.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/GameTypes.h"
#include "game/presentation/ThemeAssets.h"
#include "tools/lightbake/LightBaker.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kArenas = 4;
constexpr float kFlat = 0.02f;      // world height below which a mesh is taken as lying flat
constexpr float kTintShare = 0.7f;  // how much the sky colours the baked light
// The board parts whose top faces carry baked light, and the texture name of each.
constexpr const char* kReceivers[][2] = {
    {"PlayerFeltLook", "PlayerFelt"}, {"AIFeltLook", "AIFelt"}, {"FloorLook", "Floor"}};

bool moves(const engine::SceneObject& o) {
  for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
    if (t->sceneObject().getComponent<engine::Rigidbody>()) return true;
  }
  return false;
}

engine::Mat4 worldOf(const engine::Transform& t) {
  return engine::Mat4::trs(t.position(), t.rotation(), t.lossyScale());
}

// The sky's horizon colour, brightest channel 1, most of the way from white.
engine::Color skyTint(const SOE_ThemeData* theme) {
  const engine::Material* sky = theme ? theme->skyBox.get() : nullptr;
  if (!sky) return {1, 1, 1, 1};
  const engine::Color c = sky->emissionColor;
  const float top = std::max({c.r, c.g, c.b, 0.001f});
  auto mix = [&](float v) { return 1 + (v / top - 1) * kTintShare; };
  return {mix(c.r), mix(c.g), mix(c.b), 1};
}

bool bakeArena(engine::Runtime& rt, int arena, const std::filesystem::path& out) {
  const std::string scene = "Game/Versus/Arena" + std::to_string(arena);
  auto loaded = rt.scenes().load(scene);
  if (!loaded) {
    std::fprintf(stderr, "lightbake: %s: %s\n", scene.c_str(), loaded.error().c_str());
    return false;
  }
  std::vector<lightbake::Occluder> occluders;
  for (engine::MeshRenderer* m : rt.findAll<engine::MeshRenderer>()) {
    if (moves(m->sceneObject())) continue;
    if (m->mesh != engine::render::Primitive::Box && m->mesh != engine::render::Primitive::Cylinder)
      continue;
    const engine::Mat4 world = worldOf(m->transform());
    const engine::Vec3 half = m->mesh == engine::render::Primitive::Box
                                  ? engine::Vec3{0.5f, 0.5f, 0.5f}
                                  : engine::Vec3{0.5f, 1.f, 0.5f};
    // Decals lying on the board (felts, launch areas) hide no sky.
    if (m->transform().lossyScale().y * half.y * 2 < kFlat) continue;
    occluders.push_back({world, world.inverse(), half});
  }
  lightbake::BakeSettings settings;
  settings.tint = skyTint(rt.assets().get<SOE_ThemeData>("themes/Theme" + std::to_string(arena)));
  for (const auto& [objectName, textureName] : kReceivers) {
    engine::SceneObject* receiver = rt.findObject(objectName);
    if (!receiver) {
      std::fprintf(stderr, "lightbake: %s has no %s\n", scene.c_str(), objectName);
      return false;
    }
    const auto image = lightbake::BakeTopFace(worldOf(receiver->transform()), occluders, settings);
    const auto file = out / ("Arena" + std::to_string(arena) + "_" + textureName + ".png");
    if (auto saved = engine::render::savePng(image, file.string()); !saved) {
      std::fprintf(stderr, "lightbake: %s\n", saved.error().c_str());
      return false;
    }
    std::printf("%s\n", file.string().c_str());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gapshot_lightbake <content dir>\n");
    return 2;
  }
  registerGameTypes(engine::registry());
  engine::RuntimeSettings s;
  s.contentDir = argv[1];
  engine::Runtime rt(s);
  engine::installSubsystems(rt);
  const std::filesystem::path out = std::filesystem::path(argv[1]) / "textures" / "lightmaps";
  std::filesystem::create_directories(out);
  // Where a variant has no light of its own: light as it is.
  if (auto saved = engine::render::savePng(engine::render::Image(4, 4, {255, 255, 255, 255}),
                                           (out / "Neutral.png").string());
      !saved) {
    std::fprintf(stderr, "lightbake: %s\n", saved.error().c_str());
    return 1;
  }
  for (int arena = 1; arena <= kArenas; ++arena) {
    if (!bakeArena(rt, arena, out)) return 1;
  }
  return 0;
}
