/*
 * Picks a material by trophy count and puts it on a mesh or line renderer. The map-loaded event
 * first works out themeNumber and then loads the material, in that order because LoadMaterial
 * reads the stored number.
 */
#include "game/presentation/MaterialAssigner.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

#include <algorithm>
#include <spdlog/spdlog.h>

void MaterialAssigner::onEnable() {
  OnMapLoaded.Register(this, "MapLoaded");
}

void MaterialAssigner::onDisable() {
  OnMapLoaded.Unregister();
}

void MaterialAssigner::MapLoaded(const Objs&) {
  GetArenaNumber();
  LoadMaterial();
}

void MaterialAssigner::GetArenaNumber() {
  const std::int32_t trophies = trophyCount ? trophyCount->value : 0;
  // 750 trophies give 2, and 1500 give 5, which is cut to 3. Without a trophy count the arena is
  // 0.
  themeNumber = std::clamp(trophies / kTrophiesPerArena, 0, kLastArena);
}

void MaterialAssigner::LoadMaterial() {
  // Leaves before the list is checked, so a text label without materials logs no error.
  if (rendererType == RendererType::TextLabel) return;
  // A negative themeNumber becomes a huge value in the cast, so this test catches it as well.
  if (static_cast<std::size_t>(themeNumber) >= themeMat.size()) {
    spdlog::error("MaterialAssigner on '{}': no material for arena {}", sceneObject().name(),
                  themeNumber);
    return;
  }
  engine::Material* m = themeMat[themeNumber].get();
  if (rendererType == RendererType::MeshRenderer) {
    if (engine::MeshRenderer* renderer = meshRenderer.get()) renderer->setMaterial(m);
  } else if (engine::LineRenderer* line = lineRenderer.get()) {
    line->material = m;
  }
}

void MaterialAssigner::reflect(engine::TypeRegistry& r) {
  using Self = MaterialAssigner;
  r.enumeration<RendererType>("RendererType",
                              {{"MeshRenderer", 0}, {"LineRenderer", 1}, {"TextLabel", 2}});
  r.type<Self, engine::Component>("MaterialAssigner")
      .field<&Self::OnMapLoaded>("OnMapLoaded")
      .field<&Self::trophyCount>("trophyCount")
      .field<&Self::rendererType>("rendererType")
      .field<&Self::meshRenderer>("meshRenderer")
      .field<&Self::lineRenderer>("lineRenderer")
      .field<&Self::themeMat>("themeMat")
      .field<&Self::themeNumber>("themeNumber")
      .handler<&Self::MapLoaded>("MapLoaded")
      .operation<&Self::GetArenaNumber>("GetArenaNumber")
      .operation<&Self::LoadMaterial>("LoadMaterial");
}
