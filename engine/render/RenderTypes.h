// Plain values the renderer takes: resource handles, texture settings, materials, styles for
// lines, text and particles, lighting, and rectangles and transforms of the interface pass.
#pragma once

#include "engine/math/Vec.h"

#include <cstdint>

namespace engine::render {

// Handles carry a slot index and the generation of the resource in that slot. An all-zero handle
// is empty; a handle to a destroyed resource is stale and every call treats it as empty.
struct MeshHandle {
  uint32_t index = 0, generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(MeshHandle, MeshHandle) = default;
};
struct TextureHandle {
  uint32_t index = 0, generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(TextureHandle, TextureHandle) = default;
};
struct FontHandle {
  uint32_t index = 0, generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(FontHandle, FontHandle) = default;
};

// A rectangle in window pixels, origin bottom-left, y up (the same frame as pointer positions).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr float right() const { return x + width; }
  constexpr float top() const { return y + height; }
  constexpr bool contains(Vec2 p) const {
    return p.x >= x && p.x < right() && p.y >= y && p.y < top();
  }
  friend constexpr bool operator==(Rect, Rect) = default;
};

struct TextureSettings {
  bool linearFilter = true;
  bool repeat = true;  // wrap mode; false clamps to the edge
  bool mipmaps = true;
};

// 2D affine transform for the interface pass: p' = (a * x + c * y + tx, b * x + d * y + ty).
struct Transform2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static Transform2D translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  // Scale and rotation (radians, counter-clockwise) about a pivot.
  static Transform2D scaleRotate(Vec2 pivot, Vec2 scale, float radians);
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  friend Transform2D operator*(const Transform2D& l, const Transform2D& r);
};

enum class BlendMode : uint8_t {
  Opaque,
  Alpha,     // colour * a + background * (1 - a), drawn after opaque things, far to near
  Additive,  // colour * a + background: glows, sparks
};

// Surface of a mesh. Colours are in display (sRGB) values as an artist picks them; lighting works
// on linear values inside the shader.
struct Material {
  Color baseColor{1, 1, 1, 1};  // "_BaseColor"; multiplies the main texture
  Color emission{0, 0, 0, 1};   // "_EmissionColor"; added after lighting, unaffected by shadow
  TextureHandle mainTexture{};  // "_MainTex"; empty means plain white
  Vec4 mainTextureScaleOffset{1, 1, 0, 0};  // uv * (x, y) + (z, w): tiling and scrolling
  // A baked light texture multiplies the computed diffuse light (sun and ambient) when set; it
  // is sampled with the mesh uv through its own scale and offset.
  TextureHandle lightmap{};
  Vec4 lightmapScaleOffset{1, 1, 0, 0};
  float specular = 0.3f;    // highlight strength, 0 turns it off
  float smoothness = 0.6f;  // 0 broad and dull .. 1 small and sharp
  bool unlit = false;       // base colour (times texture) plus emission, no light at all
  bool doubleSided = false;
  bool castShadows = true;
  bool receiveShadows = true;
  BlendMode blend = BlendMode::Opaque;
};

// One directional light (the sun) and a sky/ground ambient term.
struct Lighting {
  Vec3 direction{-0.35f, -1.f, 0.45f};  // the way the light travels
  Color color{1.f, 0.97f, 0.92f, 1};
  float intensity = 1.f;
  Color ambientSky{0.42f, 0.46f, 0.55f, 1};
  Color ambientGround{0.22f, 0.2f, 0.2f, 1};
  bool shadows = true;
  float shadowStrength = 0.65f;  // 0 no darkening .. 1 only ambient light in shadow
  float shadowSoftness = 1.f;    // penumbra width in shadow-map texels, scaled
};

// Sky drawn behind a frame: a vertical gradient, optionally times a picture stretched over the
// whole frame (a theme's sky).
struct SkyGradient {
  Color top{0.35f, 0.55f, 0.85f, 1};
  Color bottom{0.8f, 0.88f, 0.95f, 1};
  TextureHandle texture{};
};

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };

struct TextStyle {
  FontHandle font{};  // empty: the renderer's regular default font
  float size = 24.f;  // em size: pixels on the interface pass, world units in 3D
  Color color{1, 1, 1, 1};
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  float lineSpacing = 1.f;  // multiple of the font's line height
  float wrapWidth = 0.f;    // break lines at spaces to stay within this width; 0 = no wrap
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0.f;  // fraction of the em size, up to about 0.12
};

// A polyline with its width and colour interpolated from first to last point.
struct LineStyle {
  float width = 0.05f;  // world units
  float endWidth = -1;  // negative: same as width
  Color color{1, 1, 1, 1};
  Color endColor{-1, -1, -1, -1};  // negative red: same as color
  // Zero: the ribbon turns to face the camera. Otherwise it lies flat in the plane with this
  // normal (for example up, for a band drawn on the board).
  Vec3 normal{};
  bool loop = false;
  BlendMode blend = BlendMode::Alpha;
};

struct Particle {
  Vec3 position{};
  float size = 0.1f;  // world units across
  Color color{1, 1, 1, 1};
  float rotation = 0;  // radians, in the screen plane
};

struct ParticleStyle {
  TextureHandle texture{};  // empty: a soft round dot
  BlendMode blend = BlendMode::Additive;
};

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int meshDraws = 0;
  int uiQuads = 0;
  int sceneWidth = 0, sceneHeight = 0;  // the offscreen scene target, after render scale
};

}  // namespace engine::render
