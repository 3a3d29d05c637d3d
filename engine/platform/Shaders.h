// GLSL sources of the renderer's programs. Internal to engine/platform.
#pragma once

namespace engine::render::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

// Effect program modes.
constexpr int kEffectLine = 0;
constexpr int kEffectTexture = 1;
constexpr int kEffectSdfText = 2;

// Interface vertex modes.
constexpr float kUiRect = 0;
constexpr float kUiRectOutline = 1;
constexpr float kUiImage = 2;
constexpr float kUiText = 3;

// Mesh program flags.
constexpr int kMeshUnlit = 1;
constexpr int kMeshLightmap = 2;
constexpr int kMeshShadows = 4;

}  // namespace engine::render::shaders
