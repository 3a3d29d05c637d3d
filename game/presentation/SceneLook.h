// The scene-wide parts of a theme: the sky and the tagged backdrop.
#pragma once

#include "game/presentation/ThemeAssets.h"

namespace SceneLook {

// The first live RenderSettings' sky material (nothing without one).
void SetSky(engine::Material* sky);
// The material of the object tagged "BackgroundOverlay" (nothing without one).
void SetBackgroundOverlay(engine::Material* overlay);
// Both, from a level's theme.
void DressLevel(const SOE_ThemeData& theme);

}  // namespace SceneLook
