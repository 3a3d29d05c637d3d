/*
 * Runs a windowed frame in two halves: beginFrame() polls the window, refreshes the runtime's
 * screen and feeds the game its input, then draw() records the scene, ends the renderer's frame,
 * adds the overlay and presents. The halves share overlayFrameOpen_, so an overlay frame begun in
 * the first is rendered in the second. Recording walks the registry's lists afresh, while loaded
 * textures and bevelled cylinders are cached by path and by bevel. Within recording, drawScene()
 * has to come before the world canvases and the over-interface lines, because both reuse the view_
 * and projection_ it stores.
 */
#include "engine/platform/GraphicsSystem.h"

#include "engine/camera/Camera.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/DebugText.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/TextMesh.h"
#include "engine/input/Vibration.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace engine::graphics {

namespace {

Mat4 worldMatrix(const Transform& t) {
  return Mat4::trs(t.position(), t.rotation(), t.lossyScale());
}

Color times(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

GraphicsSystem::GraphicsSystem(Runtime& runtime, RenderRegistry& registry)
    : runtime_(runtime), registry_(registry) {}

GraphicsSystem::~GraphicsSystem() {
  // The overlay and renderer need the window's context: they go first.
  overlay_.reset();
  // The painter was built on a reference to the renderer, so it is released before it.
  worldCanvasPainter_.reset();
  renderer_.reset();
  window_.reset();
}

// Builds in dependency order: the window first, then the renderer on it, then the painter and
// overlay. An early return drops `g`, which tears down whatever was already opened.
Result<std::unique_ptr<GraphicsSystem>> GraphicsSystem::create(Runtime& runtime,
                                                               RenderRegistry& registry,
                                                               const GraphicsSettings& settings) {
  std::unique_ptr<GraphicsSystem> g(new GraphicsSystem(runtime, registry));
  auto window = render::Window::open(settings.window);
  if (!window) return std::move(window).takeError();
  g->window_ = std::move(window).value();
  auto renderer = render::Renderer::create(*g->window_, settings.renderer);
  if (!renderer) return std::move(renderer).takeError();
  g->renderer_ = std::move(renderer).value();
  g->worldCanvasPainter_ = std::make_unique<render::WorldCanvasPainter>(*g->renderer_);
  // The overlay is optional. If it fails, overlay_ stays null, overlayFrameOpen_ can then never
  // become true, and the other uses of overlay_ are all guarded by that flag.
  if (auto overlay = render::DebugOverlay::create(*g->window_))
    g->overlay_ = std::move(overlay).value();
  else
    spdlog::warn("graphics: no debug overlay: {}", overlay.error());
  g->boldFont_ = g->renderer_->defaultFont(true);
  return g;
}

void GraphicsSystem::addInterfacePass(std::function<void(render::Renderer&)> pass) {
  // An empty std::function would throw when recordFrame() calls it, so it is dropped here.
  if (pass) interfacePasses_.push_back(std::move(pass));
}

std::optional<render::Image> GraphicsSystem::takeCapture() {
  std::optional<render::Image> out;
  // Swapping leaves capture_ empty; moving from an optional would leave it still holding a
  // moved-from image.
  out.swap(capture_);
  return out;
}

void GraphicsSystem::beginFrame() {
  const render::PlatformState& state = window_->pollEvents();
  Screen& screen = runtime_.screen();
  screen.width = window_->pixelWidth();
  screen.height = window_->pixelHeight();
  screen.dpi = window_->dpi();
  screen.memoryMB = render::Window::systemMemoryMB();
  if (state.keys.wentDown(Key::F3)) overlayVisible = !overlayVisible;
  // Decided once per frame and kept for draw(), so newFrame() and render() stay paired even if a
  // visibility flag changes in between. It also has to precede feedInput(), which asks the overlay
  // whether it wants the pointer or keys.
  overlayFrameOpen_ = overlay_ && (overlayVisible || DebugText::current().visible);
  if (overlayFrameOpen_) overlay_->newFrame();
  // The screen size and the F3 toggle are handled above this return, so they still work in a
  // window that feeds nothing to the game.
  if (!feedsGame) return;
  feedInput(state);
  if (state.wasMinimized) runtime_.notifyPause(true);
  if (state.wasRestored) runtime_.notifyPause(false);
  if (state.quitRequested) runtime_.requestQuit();
}

// Copies the window's state into the engine's input, holding back what the overlay claims. A
// claimed pointer still moves but reads as up, and claimed keys read as up too, so a key held when
// the overlay takes the keyboard is released for the game.
void GraphicsSystem::feedInput(const render::PlatformState& state) {
  Input& input = runtime_.input();
  const bool overlayPointer = overlayFrameOpen_ && overlay_->wantsPointer();
  const bool overlayKeys = overlayFrameOpen_ && overlay_->wantsKeyboard();
  if (pointerFromWindow) {
    // A click inside one frame reads as down now and up in the next, so the game sees both.
    const PointerState& p = state.pointer;
    input.setPointer(p.position, !overlayPointer && (p.isDown || p.wentDown));
  }
  for (std::size_t i = 1; i < kKeyCount; ++i) {  // past Unknown
    const auto k = static_cast<Key>(i);
    // As with the pointer, wentDown covers a key pressed and released between two polls, which
    // isDown alone would miss.
    input.setKey(k, !overlayKeys && (state.keys.isDown(k) || state.keys.wentDown(k)));
  }
  if (!overlayKeys && !state.textInput.empty()) input.addText(state.textInput);
}

// The order matters: the scene is recorded, endFrame() finishes it, and the overlay goes on top.
// The renderer's statistics are read after endFrame(), so they belong to the frame just finished.
void GraphicsSystem::draw() {
  timer_.addFrame(runtime_.time().unscaledDeltaTime);
  recordFrame();
  render::Renderer& r = *renderer_;
  r.endFrame();
  if (overlayFrameOpen_) {
    const DebugText& readouts = DebugText::current();
    if (readouts.visible) {
      for (const DebugText::Line& line : readouts.lines())
        overlay_->text(line.text, line.position, line.fontSize, line.color);
    }
    if (overlayVisible) overlay_->frameTimeWindow(timer_, &r.stats());
    overlay_->render();
    overlayFrameOpen_ = false;
  }
  // Taken after the overlay has rendered and before present(), since a GL back buffer's contents
  // are undefined once it has been swapped.
  if (captureRequested_) {
    capture_ = r.readPixels();
    captureRequested_ = false;
  }
  window_->present();
}

void GraphicsSystem::recordFrame() {
  render::Renderer& r = *renderer_;
  Camera* camera = mainCamera_.get();
  // The cached camera is reused while it is alive, enabled and still tagged; otherwise
  // Camera::main() is asked again. It may find none, so `camera` can be null from here on.
  if (!camera || !camera->isActiveAndEnabled() || !camera->sceneObject().compareTag("MainCamera")) {
    camera = Camera::main();
    mainCamera_ = camera;
  }
  const RenderState& state = RenderState::current();
  r.setRenderScale(state.renderScale);
  r.setBufferScale(state.bufferScale.x, state.bufferScale.y);
  // The background is chosen in order: the settings' skybox material, then the settings' two sky
  // colours, then the camera's plain colour, and opaque black when there is neither settings nor
  // camera.
  if (const RenderSettings* settings = registry_.settings.first()) {
    if (const Material* sky = settings->skybox.get()) {
      r.beginFrame(render::SkyGradient{
          sky->baseColor, sky->emissionColor,
          sky->mainTexture.empty() ? render::TextureHandle{} : texture(sky->mainTexture)});
    } else {
      r.beginFrame(render::SkyGradient{settings->skyTop, settings->skyBottom});
    }
  } else {
    r.beginFrame(camera ? camera->backgroundColor : Color{0, 0, 0, 1});
  }
  if (camera) drawScene(*camera);
  for (const auto& pass : interfacePasses_)
    pass(r);
  drawVibrationPulse();
  // Without a camera, drawScene() did not run this frame, so view_, projection_ and
  // linesOverInterface_ would be left from an earlier one.
  if (!camera) return;
  // Recorded after the interface passes, which lay the interface out for this frame; the
  // renderer still draws the world canvases with the scene.
  drawWorldCanvases(*camera);
  if (linesOverInterface_) {
    r.setCamera(view_, projection_, {.overInterface = true});
    drawLines(true);
  }
}

void GraphicsSystem::drawWorldCanvases(const Camera& camera) {
  auto* ui = runtime_.subsystem<ui::UiSystem>();
  if (!ui) return;
  // Works on a local vector, so filtering and sorting leave the interface system's own list alone.
  std::vector<ui::Canvas*> canvases = ui->canvases();
  std::erase_if(canvases, [](const ui::Canvas* c) { return !c->isWorldSpace(); });
  if (canvases.empty()) return;
  const Vec3 position = camera.transform().position(), forward = camera.transform().forward();
  auto depth = [&](const ui::Canvas* c) {
    // Depth is measured along the view direction, not as straight-line distance. With the camera
    // at the origin facing +z, a canvas at (5, 0, 3) has depth 3 and is drawn after one at (0, 0,
    // 10). Equal depths keep the interface system's order, as the sort is stable.
    return dot(c->transform().position() - position, forward);
  };
  std::stable_sort(canvases.begin(), canvases.end(),
                   [&](const ui::Canvas* a, const ui::Canvas* b) { return depth(a) > depth(b); });
  renderer_->setCamera(view_, projection_, {.recordedOrder = true});
  for (const ui::Canvas* canvas : canvases) {
    worldCanvasPainter_->begin(worldMatrix(canvas->transform()));
    ui->drawWorldCanvas(*canvas, *worldCanvasPainter_);
  }
}

// Outlines the screen while a vibration lasts. At strength 0.5 on a 540 by 960 screen the outline
// has alpha 0.175 and is 960 * 0.012 = 11.52 pixels thick. It is timed by the unscaled clock, not
// the scaled one.
void GraphicsSystem::drawVibrationPulse() {
  const float strength = Vibration::current().strengthAt(runtime_.time().unscaledTime);
  if (strength <= 0) return;
  const Screen& s = runtime_.screen();
  const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  renderer_->drawRectOutline({0, 0, w, h}, {1, 1, 1, 0.35f * strength}, std::max(w, h) * 0.012f);
}

void GraphicsSystem::drawScene(Camera& camera) {
  render::Renderer& r = *renderer_;
  // Fields start at render::Lighting's defaults and keep them where no settings or light are
  // registered. Only the first registered light is used.
  render::Lighting lighting;
  if (const RenderSettings* s = registry_.settings.first()) {
    lighting.ambientSky = s->ambientSky;
    lighting.ambientGround = s->ambientGround;
  }
  if (const Light* sun = registry_.lights.first()) {
    lighting.direction = sun->transform().forward();
    lighting.color = sun->color;
    lighting.intensity = sun->intensity;
    lighting.shadows = sun->shadows;
    lighting.shadowStrength = sun->shadowStrength;
    lighting.shadowSoftness = sun->shadowSoftness;
  }
  r.setLighting(lighting);

  const Transform& eye = camera.transform();
  // The view is the inverse of the camera's placement, built with unit scale so that a scaled
  // camera or parent does not stretch the picture.
  const Mat4 view = Mat4::trs(eye.position(), eye.rotation(), Vec3::one()).inverse();
  const float aspect = camera.aspect();
  const Mat4 projection = camera.orthographic
                              ? Mat4::orthographic(camera.orthographicSize, aspect,
                                                   camera.nearClipPlane, camera.farClipPlane)
                              : Mat4::perspective(camera.fieldOfView, aspect, camera.nearClipPlane,
                                                  camera.farClipPlane);
  // Kept for recordFrame(), which sets this camera again with other options after the interface
  // passes.
  view_ = view;
  projection_ = projection;
  r.setCamera(view, projection);
  drawMeshes();
  drawLines(false);
  drawTexts();
  drawParticles();
}

void GraphicsSystem::drawMeshes() {
  render::Renderer& r = *renderer_;
  const std::vector<LightmapData>& lightmaps = RenderState::current().lightmaps;
  for (MeshRenderer* m : registry_.meshes) {
    const render::MeshHandle handle = mesh(m->mesh, m->bevel);
    render::Material material = toRender(m->drawnMaterial());
    // An index outside the table, such as -1, or 3 in a table of three, draws the mesh without
    // baked light.
    if (m->lightmapIndex >= 0 && static_cast<std::size_t>(m->lightmapIndex) < lightmaps.size()) {
      const std::string& path = lightmaps[m->lightmapIndex].lightmapColor;
      if (!path.empty()) material.lightmap = texture(path);
      material.lightmapScaleOffset = m->lightmapScaleOffset;
    }
    material.castShadows = m->castShadows;
    material.receiveShadows = m->receiveShadows;
    const Mat4 world = m->drawnMatrix();
    r.drawMesh(handle, material, world);
    if (m->contactShadow > 0) {
      // The shadow sits under the mesh's local origin at its lowest local height, taken through
      // the drawn matrix. For a mesh whose min.y is -0.5, placed unrotated and unscaled at height
      // 2, that is height 1.5.
      const Vec3 bottom = world.transformPoint({0, r.meshBounds(handle).min.y, 0});
      r.drawContactShadow(bottom, m->contactShadow);
    }
  }
}

// Called twice at most in a frame. The first call, with false, clears linesOverInterface_, draws
// the ordinary lines and sets the flag if it passes over a line meant for the second call.
// recordFrame() makes that second call only when the flag is set.
void GraphicsSystem::drawLines(bool overInterface) {
  render::Renderer& r = *renderer_;
  if (!overInterface) linesOverInterface_ = false;
  for (LineRenderer* line : registry_.lines) {
    // Fewer than two points make no segment. Skipping before the flag is touched means such a line
    // cannot trigger the second pass.
    if (line->positions.size() < 2) continue;
    if (line->overInterface != overInterface) {
      linesOverInterface_ = linesOverInterface_ || line->overInterface;
      continue;
    }
    render::LineStyle style{.width = line->width,
                            .endWidth = line->endWidth,
                            .color = line->color,
                            .endColor = line->endColor,
                            .normal = line->normal,
                            .loop = line->loop};
    if (const Material* m = line->material.get()) {
      style.color = times(style.color, m->baseColor);
      // A negative red component is passed on untinted. Multiplying could lose the sign: -1 times
      // a base red of 0 would pass as a real colour.
      if (style.endColor.r >= 0) style.endColor = times(style.endColor, m->baseColor);
      // Lines are not drawn opaque through a material: that mode becomes alpha blending, and other
      // modes are kept.
      style.blend = m->blend == render::BlendMode::Opaque ? render::BlendMode::Alpha : m->blend;
    }
    if (line->useWorldSpace) {
      r.drawLine(line->positions, style);
      continue;
    }
    // Local lines have their points and normal moved to world space, but the width is used as
    // given, so scaling the transform does not thicken the line.
    const Mat4 world = worldMatrix(line->transform());
    linePoints_.clear();
    for (const Vec3& p : line->positions)
      linePoints_.push_back(world.transformPoint(p));
    if (style.normal.lengthSquared() > 0) style.normal = world.transformVector(style.normal);
    r.drawLine(linePoints_, style);
  }
}

void GraphicsSystem::drawTexts() {
  render::Renderer& r = *renderer_;
  for (TextMesh* t : registry_.texts) {
    if (t->text.empty()) continue;
    const render::TextStyle style{.font = t->bold ? boldFont_ : render::FontHandle{},
                                  .size = t->size,
                                  .color = t->color,
                                  .hAlign = t->hAlign,
                                  .vAlign = t->vAlign,
                                  .outlineColor = t->outlineColor,
                                  .outlineWidth = t->outlineWidth};
    r.drawText3D(t->text, style, worldMatrix(t->transform()), t->faceCamera);
  }
}

void GraphicsSystem::drawParticles() {
  render::Renderer& r = *renderer_;
  for (ParticleSystem* ps : registry_.particles) {
    if (ps->particleCount() == 0) continue;
    // The buffer is refilled for each system, and each gets its own draw call because the blend
    // mode belongs to the system.
    particlePoints_.clear();
    for (const ParticleSystem::Particle& p : ps->particles())
      particlePoints_.push_back({p.position, ps->sizeOf(p), ps->colorOf(p)});
    r.drawParticles(particlePoints_, {.blend = ps->blend});
  }
}

render::Material GraphicsSystem::toRender(const Material* m) {
  if (!m) return {};
  return {.baseColor = m->baseColor,
          .emission = m->emissionColor,
          .mainTexture = m->mainTexture.empty() ? render::TextureHandle{} : texture(m->mainTexture),
          .mainTextureScaleOffset = {m->mainTextureScale.x, m->mainTextureScale.y,
                                     m->mainTextureOffset.x, m->mainTextureOffset.y},
          .specular = m->specular,
          .smoothness = m->smoothness,
          .unlit = m->unlit,
          .doubleSided = m->doubleSided,
          .blend = m->blend};
}

// Loads on first use and caches by the path as written. Failures are cached too, as a default
// handle, so a file that appears later is not picked up while this object lives.
render::TextureHandle GraphicsSystem::texture(const std::string& path) {
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  auto loaded = renderer_->loadTexture(runtime_.assets().contentDir() + "/" + path);
  // A missing picture is reported once and then drawn as plain white.
  if (!loaded) spdlog::error("graphics: texture '{}': {}", path, loaded.error());
  const render::TextureHandle h = loaded.valueOr({});
  textures_.emplace(path, h);
  return h;
}

// Only cylinders with a positive bevel get a mesh of their own; other shapes ignore the bevel.
// Bevels are matched by exact float equality, so each distinct value adds a mesh that stays in the
// list.
render::MeshHandle GraphicsSystem::mesh(render::Primitive shape, float bevel) {
  if (shape != render::Primitive::Cylinder || bevel <= 0) return renderer_->primitive(shape);
  for (const auto& [b, h] : bevelledCylinders_) {
    if (b == bevel) return h;
  }
  const render::MeshHandle h = renderer_->createMesh(render::makeCylinder(0.5f, 2.f, 48, bevel));
  bevelledCylinders_.emplace_back(bevel, h);
  return h;
}

// A UiSystem has to be on the runtime before this call, because the interface pass is added only
// if one is found now. The pass holds a plain pointer to it, so it must remain alive while frames
// are drawn.
Result<void> installGraphics(Runtime& runtime, const GraphicsSettings& settings) {
  // The registry must exist before any renderer is enabled; it is harmless without a window.
  RenderRegistry& registry = runtime.ensureSubsystem<RenderRegistry>();
  auto created = GraphicsSystem::create(runtime, registry, settings);
  if (!created) return std::move(created).takeError();
  std::unique_ptr<GraphicsSystem> graphics = std::move(created).value();
  // The interface draws over the scene.
  if (auto* ui = runtime.subsystem<ui::UiSystem>())
    graphics->addInterfacePass([ui](render::Renderer& r) { ui->draw(r); });
  runtime.addSubsystem(std::move(graphics));
  runtime.screen().presented = true;
  return {};
}

}  // namespace engine::graphics
