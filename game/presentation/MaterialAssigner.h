// Dresses one renderer in the material of the player's arena, from the trophy count (300 an
// arena), when a map has loaded.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/MeshRenderer.h"
#include "game/core/RegisterEvent.h"
#include "game/core/ValueObjects.h"

#include <vector>

enum class RendererType { MeshRenderer = 0, LineRenderer = 1, TextLabel = 2 };

class MaterialAssigner : public engine::Component {
 public:
  static constexpr int kTrophiesPerArena = 300;
  static constexpr int kLastArena = 3;

  Tamsel::Events::RegisterEvent OnMapLoaded;
  engine::Ref<Tamsel::IntObject> trophyCount;
  RendererType rendererType = RendererType::MeshRenderer;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<engine::LineRenderer> lineRenderer;
  std::vector<engine::Ref<engine::Material>> themeMat;  // one per arena
  std::int32_t themeNumber = 0;

  void MapLoaded(const Objs& objs);
  // themeNumber := trophies / 300, within 0..3.
  void GetArenaNumber();
  void LoadMaterial();

  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeRegistry& r);
};
