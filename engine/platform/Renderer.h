// Draws frames into a Window through OpenGL 3.3.
//
// A frame is recorded, then drawn at once:
//
//   renderer.beginFrame(sky);
//   renderer.setLighting(light);
//   renderer.setCamera(view, projection);      // starts a scene pass
//   renderer.drawMesh(puck, material, world);  // any number of meshes, lines, texts, particles
//   renderer.drawRect(...), drawText(...)      // interface, in window pixels, in order
//   renderer.endFrame();                       // all GL work happens here
//   overlay.render();                          // optional ImGui on top
//   window.present();
//
// Scene draws are sorted (opaque by state, see-through far to near); interface draws keep their
// order and are batched into as few draw calls as textures and clip rectangles allow. The scene
// is drawn into an offscreen target of renderScale x the window size with multisampling and
// scaled up; the interface is drawn at the full window size on top, and passes marked
// overInterface (a finger's trail) over that.
//
// Resources (meshes, textures, fonts) live until destroyed or until the renderer goes; their
// handles read as empty afterwards. The renderer needs the window's GL context current on the
// calling thread, and must be destroyed before the window.
#pragma once

#include "engine/math/Mat4.h"
#include "engine/render/Image.h"
#include "engine/render/InterfacePainter.h"
#include "engine/render/MeshData.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTypes.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine::render {

class Window;

// How one scene pass is drawn.
struct PassOptions {
  bool clearDepth = false;  // draws over everything before it instead of among it
  // See-through draws keep the order they were recorded in instead of going far to near: a
  // world-space interface whose parts lie in one plane.
  bool recordedOrder = false;
  // Drawn after the interface, over it, at the window's size and with its own depth; no shadows.
  bool overInterface = false;
};

struct RendererSettings {
  float renderScale = 1.f;  // scene resolution relative to the window, clamped to 0.25..2
  float bufferWidthScale = 1.f, bufferHeightScale = 1.f;  // dynamic resolution, 0.1..1
  int msaaSamples = 4;       // scene multisampling; 0 or 1 turns it off
  int shadowMapSize = 2048;  // 0 turns shadows off whatever the lighting asks
};

class Renderer final : public InterfacePainter {
 public:
  static Result<std::unique_ptr<Renderer>> create(Window& window,
                                                  const RendererSettings& settings = {});
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // --- Settings ---
  void setRenderScale(float scale);
  float renderScale() const;
  // Dynamic resolution: the scene target at this fraction of its render-scaled width and
  // height (each kept within 0.1..1).
  void setBufferScale(float widthScale, float heightScale);
  void setMsaaSamples(int samples);

  // --- Resources ---
  MeshHandle createMesh(const MeshData& data);
  bool updateMesh(MeshHandle mesh, const MeshData& data);
  void destroyMesh(MeshHandle mesh);
  // One shared mesh per built-in shape, made on first use.
  MeshHandle primitive(Primitive shape);
  Bounds meshBounds(MeshHandle mesh) const;

  TextureHandle createTexture(int width, int height, std::span<const uint8_t> rgba,
                              const TextureSettings& settings = {}) override;
  TextureHandle createTexture(const Image& image, const TextureSettings& settings = {});
  // Image file via loadImage.
  Result<TextureHandle> loadTexture(const std::string& path,
                                    const TextureSettings& settings = {}) override;
  bool updateTexture(TextureHandle texture, std::span<const uint8_t> rgba);
  void destroyTexture(TextureHandle texture) override;
  Vec2 textureSize(TextureHandle texture) const;

  // TrueType font file; a failure saying why when it cannot be read.
  Result<FontHandle> loadFont(const std::string& path);
  // DejaVu Sans from the system fonts. Empty (logged once) if fonts-dejavu-core is missing;
  // text in an empty font draws nothing and measures zero.
  FontHandle defaultFont(bool bold = false) override;

  // --- Frame ---
  void beginFrame(Color clear);
  void beginFrame(const SkyGradient& sky);
  // Applies to the whole frame; the last call wins.
  void setLighting(const Lighting& lighting);
  // Starts a scene pass with this camera (view and projection as Mat4 builds them). Passes draw
  // in order, those over the interface after it.
  void setCamera(const Mat4& view, const Mat4& projection, const PassOptions& options = {});

  void drawMesh(MeshHandle mesh, const Material& material, const Mat4& world);
  void drawLine(std::span<const Vec3> points, const LineStyle& style);
  // Text in the xy plane of `world`, reading along +x with +y up and seen from -z; anchored at
  // the origin by the style's alignment. faceCamera turns it to the camera, keeping position and
  // scale. style.size is the em size in world units.
  void drawText3D(std::string_view text, const TextStyle& style, const Mat4& world,
                  bool faceCamera = false);
  void drawParticles(std::span<const Particle> particles, const ParticleStyle& style = {});
  // A flat quad in the scene, corners in order around it, coloured and textured (an empty texture
  // is plain colour), see-through.
  void drawQuad3D(const Vec3 (&corners)[4], const Vec2 (&uvs)[4], Color color,
                  TextureHandle texture = {}, BlendMode blend = BlendMode::Alpha);
  // A soft dark disc lying on a surface (centre on it, normal pointing away from it) under an
  // object that rests there: grounds pucks where the sun's shadow is short. Consecutive calls
  // share one draw.
  void drawContactShadow(Vec3 center, float radius, float opacity = 0.45f,
                         Vec3 normal = Vec3::up());

  // Interface pass (see InterfacePainter), drawn over the scene in order.
  void drawRect(const Rect& rect, Color color, float cornerRadius = 0.f) override;
  void drawRectOutline(const Rect& rect, Color color, float thickness, float cornerRadius = 0.f);
  void drawImage(TextureHandle texture, const Rect& rect, Color tint = {},
                 const Rect& uv = {0, 0, 1, 1}) override;
  void drawText(std::string_view text, const TextStyle& style, const Rect& box) override;
  Vec2 measureText(std::string_view text, const TextStyle& style) override;
  void pushClip(const Rect& rect) override;
  void popClip() override;
  void pushOpacity(float opacity) override;
  void popOpacity() override;
  void pushTransform(const Transform2D& transform) override;
  void popTransform() override;

  void endFrame();

  // Waits until the GPU has drawn everything submitted (benchmarks, captures).
  void finish();
  // The finished frame (after endFrame, before the window presents it), rows from the top.
  Image readPixels();
  const FrameStats& stats() const;

  struct Impl;

 private:
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
