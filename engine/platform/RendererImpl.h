// Inside of Renderer: GL resources, the recorded frame and the code that draws it. Internal to
// engine/platform.
#pragma once

#include "engine/core/SlotTable.h"
#include "engine/platform/GlProgram.h"
#include "engine/platform/RenderTarget.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/UiBatcher.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextLayout.h"

#include <array>
#include <epoxy/gl.h>
#include <memory>
#include <optional>
#include <vector>

namespace engine::render {

// Plain record of GL names, with 0 meaning none. It has no destructor, so dropping one does not
// free the GL objects; whoever removes it must delete them.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  Bounds bounds;
};

// As with GpuMesh, the GL texture is not freed when this record goes away.
struct GpuTexture {
  GLuint id = 0;
  int width = 0, height = 0;
  TextureSettings settings;
};

// Stored four to a quad, already placed in the world: the effect program receives only a
// view-projection matrix, no model matrix.
struct EffectVertex {
  Vec3 position;
  Vec2 uv;
  uint32_t color;  // RGBA8
};

// Uniform locations of the lit mesh program.
struct MeshUniforms {
  GLint model, normalMatrix, viewProj, shadowMatrix, shadowNormalOffset, mainST, lightmapST;
  GLint baseColor, emission, flags, toLight, lightColor, ambientSky, ambientGround, cameraPos;
  GLint specular, shininess, shadowStrength, shadowTexel;
};

// Holds everything between recording and drawing. Draw calls fill the item vectors and the passes
// refer to those by index, so items must stay in place until drawFrame has run.
struct Renderer::Impl {
  Window* window = nullptr;
  RendererSettings settings;

  // --- Programs and fixed GL objects ---
  GlProgram meshProgram, shadowProgram, effectProgram, uiProgram, skyProgram;
  MeshUniforms mu{};
  GLint shadowMvp = -1;
  GLint effectViewProj = -1, effectMode = -1, effectOutlineColor = -1, effectOutlineEdge = -1;
  GLint uiScreen = -1;
  GLint skyTop = -1, skyBottom = -1;
  GLuint emptyVao = 0;
  GLuint quadIndexBuffer = 0;
  // One index buffer serves effects and interface alike, since both draw quads as two triangles.
  uint32_t quadIndexCapacity = 0;  // quads the index buffer covers
  GLuint effectVao = 0, effectVbo = 0;
  GLuint uiVao = 0, uiVbo = 0;
  GLuint whiteTexture = 0, dotTexture = 0;
  GLuint atlasTexture = 0;
  GLuint shadowTexture = 0, shadowFbo = 0;
  int shadowSize = 0;
  // Describes the current contents of shadowTexture. The matrix and texel size mean something only
  // while `valid` is true, and they match the map only if `hash` equals that of the pass about to
  // be drawn.
  struct ShadowCache {
    bool valid = false;
    uint64_t hash = 0;
    Mat4 matrix;
    float texelWorld = 0;
  } shadowCache;
  RenderTarget sceneTarget, resolveTarget;
  bool directResolve = true;  // cleared if the driver refuses to resolve into the window

  // --- Resources ---
  SlotTable<GpuMesh> meshes;
  SlotTable<GpuTexture> textures;
  SlotTable<std::unique_ptr<Font>> fonts;
  std::array<MeshHandle, 5> primitives{};
  std::array<FontHandle, 2> defaultFonts{};
  std::array<bool, 2> defaultFontTried{};
  GlyphAtlas atlas;

  // --- The recorded frame ---
  struct MeshItem {
    // Index and generation together let drawing notice that a mesh was destroyed after it was
    // recorded, even if its slot has been reused.
    uint32_t meshIndex, meshGeneration;
    Material material;
    Mat4 world;
  };
  struct EffectItem {
    int mode;
    BlendMode blend;
    // 0 means untextured; white is bound in its place.
    GLuint texture;
    // Counted in quads within effectVertices: quad n starts at vertex 4 * n.
    uint32_t firstQuad, quadCount;
    Color outlineColor;
    float outlineEdge;
  };
  struct Transparent {
    // Larger is farther from the camera; drawPass sorts by it in descending order.
    float depth;
    bool isMesh;
    // Points into meshItems when isMesh is set, otherwise into effectItems.
    uint32_t index;
  };
  struct Pass {
    Mat4 view, projection, viewProjection;
    Vec3 cameraPosition, right, up, forward;
    bool orthographic = false;
    PassOptions options;
    std::vector<uint32_t> opaque;  // into meshItems
    std::vector<Transparent> transparent;
  };
  bool frameOpen = false;
  Color clearColor{0, 0, 0, 1};
  std::optional<SkyGradient> sky;
  Lighting lighting;
  std::vector<Pass> passes;
  // Only this many entries of `passes` belong to the current frame. Loop up to this count, not to
  // passes.size().
  size_t passCount = 0;
  std::vector<MeshItem> meshItems;
  std::vector<EffectItem> effectItems;
  std::vector<EffectVertex> effectVertices;
  std::vector<GlyphQuad> glyphScratch;
  UiBatcher ui;
  FrameStats stats;
  bool warnedNoCamera = false;
  bool reportedGlError = false;

  ~Impl();
  bool init(std::string& error);

  GpuMesh* mesh(MeshHandle h) { return meshes.get(h.index, h.generation); }
  GpuTexture* texture(TextureHandle h) { return textures.get(h.index, h.generation); }
  Result<FontHandle> addFont(const std::string& path);
  FontHandle defaultFont(bool bold);
  Font* font(FontHandle h);
  Font* styleFont(const TextStyle& style);  // the style's font, else the regular default
  // Returns `fallback` when the handle names no texture. Pass 0 to detect that case, or
  // whiteTexture to get something that can be bound.
  GLuint textureId(TextureHandle h, GLuint fallback);

  Pass& currentPass();
  // Must run before any quads are drawn, with a count that covers the highest quad index used.
  void ensureQuadIndices(uint32_t quads);
  void uploadAtlas();
  void addEffectQuad(const Vec3 (&corners)[4], const Vec2 (&uvs)[4], uint32_t color);
  void addTransparent(Pass& pass, float depth, bool isMesh, uint32_t index);
  // Interface rectangle, filled (thickness 0) or as an outline of that thickness.
  void roundedRect(const Rect& rect, Color color, float cornerRadius, float thickness);

  // Drawing, in RendererFrame.cpp.
  void drawFrame();
  // The pass's opaque, then see-through draws into the bound target.
  void drawPass(Pass& pass, const Mat4& shadowMatrix, float texelWorld, bool shadows);
  void drawSky();
  bool drawShadowMap(const Pass& pass, Mat4& shadowMatrix, float& texelWorld);
  // Expects meshProgram in use with the pass's uniforms set, and texture unit 0 active.
  void drawMeshItem(const MeshItem& item, bool shadows);
  // Expects effectProgram in use with the pass's view-projection matrix uploaded.
  void drawEffectItem(const EffectItem& item);
  void setBlend(BlendMode blend);
  void setMeshFrameUniforms(const Pass& pass, const Mat4& shadowMatrix, float texelWorld,
                            bool shadows);
};

}  // namespace engine::render
