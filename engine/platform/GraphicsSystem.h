// The windowed frame's platform and drawing: owns the window, the renderer and the debug overlay.
//
// beginFrame: window events become engine input (the mouse as the primary pointer in pixels,
// origin bottom-left; keys; the quit request; minimise as pause and resume) and the window's
// size becomes the runtime's screen.
// draw: the sky and sun of the live RenderSettings and Light, the main camera's view, every live
// renderer of the registry (with the baked light of RenderState's table), the world-space
// canvases (far to near, among the scene's depths), then the interface passes in the order they
// were added, then a vibration's pulse, then the lines drawn over the interface, then the
// development read-outs (F2) and the frame-time overlay (F3), then the picture is shown. The scene
// target follows RenderState's render scale and buffer scale.
//
// Installed only in windowed runs, after the RenderRegistry it draws from.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/graphics/RenderRegistry.h"
#include "engine/platform/DebugOverlay.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/Window.h"
#include "engine/platform/WorldCanvasPainter.h"
#include "engine/render/FrameTimer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Camera;
class Material;
}  // namespace engine

namespace engine::graphics {

struct GraphicsSettings {
  render::WindowSettings window{.width = 540, .height = 960};
  render::RendererSettings renderer{};
};

class GraphicsSystem : public Subsystem {
 public:
  // Opens the window; a failure saying why when no GL context can be had.
  static Result<std::unique_ptr<GraphicsSystem>> create(Runtime& runtime, RenderRegistry& registry,
                                                        const GraphicsSettings& settings);
  ~GraphicsSystem() override;

  void beginFrame() override;
  void draw() override;

  // Drawn after the scene, in the order added, in window pixels (origin bottom-left).
  void addInterfacePass(std::function<void(render::Renderer&)> pass);

  // The part of draw() before the renderer's GL work: sky, lighting, camera, every live
  // renderer and the interface passes, recorded (draw() calls it; benchmarks time it alone).
  void recordFrame();

  // The next drawn frame is kept; takeCapture hands it over once (then it reads as nothing).
  void requestCapture() { captureRequested_ = true; }
  std::optional<render::Image> takeCapture();

  // False lets another source (a scripted player) own the pointer; keys and quit still come
  // from the window.
  bool pointerFromWindow = true;
  // False: nothing of the window reaches the game (a replay's window): no pointer, keys, text,
  // pause or quit; window().state() still tells what the window saw.
  bool feedsGame = true;
  bool overlayVisible = false;  // F3 toggles it

  render::Window& window() { return *window_; }
  render::Renderer& renderer() { return *renderer_; }
  const render::FrameTimer& frameTimer() const { return timer_; }

 private:
  GraphicsSystem(Runtime& runtime, RenderRegistry& registry);
  void feedInput(const render::PlatformState& state);
  void drawScene(Camera& camera);
  void drawMeshes();
  // The live lines that are (or are not) drawn over the interface.
  void drawLines(bool overInterface);
  void drawWorldCanvases(const Camera& camera);
  void drawTexts();
  void drawParticles();
  void drawVibrationPulse();
  render::Material toRender(const Material* material);
  render::TextureHandle texture(const std::string& path);
  render::MeshHandle mesh(render::Primitive shape, float bevel);

  Runtime& runtime_;
  RenderRegistry& registry_;
  std::unique_ptr<render::Window> window_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<render::DebugOverlay> overlay_;
  std::unique_ptr<render::WorldCanvasPainter> worldCanvasPainter_;
  render::FrameTimer timer_;
  std::vector<std::function<void(render::Renderer&)>> interfacePasses_;

  std::unordered_map<std::string, render::TextureHandle> textures_;  // by content path
  std::vector<std::pair<float, render::MeshHandle>> bevelledCylinders_;
  render::FontHandle boldFont_;
  Ref<Camera> mainCamera_;
  Mat4 view_, projection_;           // of the main camera this frame
  bool linesOverInterface_ = false;  // this frame has some
  bool overlayFrameOpen_ = false;
  bool captureRequested_ = false;
  std::optional<render::Image> capture_;

  // Reused every frame, so a steady frame allocates nothing.
  std::vector<Vec3> linePoints_;
  std::vector<render::Particle> particlePoints_;
};

// Installs a RenderRegistry and a GraphicsSystem on `runtime`; a failure saying why when no
// window could be opened, in which case nothing is installed.
Result<void> installGraphics(Runtime& runtime, const GraphicsSettings& settings);

}  // namespace engine::graphics
