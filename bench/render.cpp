// CPU cost of a match frame: board, wall, ten pucks with contact shadows, two bands, two score
// figures in 3D and a few interface rectangles and labels, at 1280x720 with the default settings
// (multisampling, shadow map). Runs on SDL's offscreen driver when there is no display.
//
//   Record       updating the puck transforms and recording the frame (no GL calls)
//   Submit       the same plus endFrame: every GL call of the frame, on this thread (with Mesa's
//                software rasteriser this includes its geometry work and waking its threads)
//   SubmitAtRest Submit with nothing moving, so the shadow map is reused
//   FullFrame    Submit plus present and waiting for the GPU (real time, for reference)
//
// GAPSHOT_SCREENSHOT=<file.png> also saves the last frame of FullFrame, to look at the scene.
#include "engine/platform/Renderer.h"
#include "engine/platform/Window.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace engine;
using namespace engine::render;

struct MatchScene {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  MeshHandle box, puck;
  FontHandle bold;
  float time = 0;

  static MatchScene* get() {
    static MatchScene* scene = [] {
      auto* s = new MatchScene;
      auto window = Window::open({.width = 1280, .height = 720, .vsync = false, .hidden = true});
      if (!window) {
        std::fprintf(stderr, "no window: %s\n", window.error().c_str());
        return s;
      }
      s->window = std::move(window).value();
      auto renderer = Renderer::create(*s->window);
      if (!renderer) {
        std::fprintf(stderr, "no renderer: %s\n", renderer.error().c_str());
        return s;
      }
      s->renderer = std::move(renderer).value();
      s->box = s->renderer->primitive(Primitive::Box);
      s->puck = s->renderer->createMesh(makeCylinder(0.5f, 1.f, 32, 0.12f));
      s->bold = s->renderer->defaultFont(true);
      return s;
    }();
    return scene;
  }

  void record(bool shadows = true, bool moving = true) {
    Renderer& r = *renderer;
    if (moving) time += 1.f / 60.f;
    r.beginFrame(SkyGradient{{0.16f, 0.22f, 0.38f, 1}, {0.45f, 0.55f, 0.7f, 1}});
    r.setLighting({.shadows = shadows});
    r.setCamera(Mat4::lookAt({0, 10.5f, -8.5f}, {0, 0, 0.6f}),
                Mat4::perspective(45, 1280.f / 720.f, 0.1f, 100));

    const Material wood{.baseColor = {0.78f, 0.6f, 0.42f, 1}, .specular = 0.15f};
    const Material rim{.baseColor = {0.35f, 0.22f, 0.15f, 1}};
    r.drawMesh(box, wood, Mat4::trs({0, -0.15f, 0}, {}, {6, 0.3f, 10}));
    r.drawMesh(box, rim, Mat4::trs({-3.1f, 0, 0}, {}, {0.2f, 0.5f, 10.4f}));
    r.drawMesh(box, rim, Mat4::trs({3.1f, 0, 0}, {}, {0.2f, 0.5f, 10.4f}));
    r.drawMesh(box, rim, Mat4::trs({0, 0, -5.1f}, {}, {6.4f, 0.5f, 0.2f}));
    r.drawMesh(box, rim, Mat4::trs({0, 0, 5.1f}, {}, {6.4f, 0.5f, 0.2f}));
    r.drawMesh(box, rim, Mat4::trs({-1.75f, 0.15f, 0}, {}, {2.5f, 0.3f, 0.2f}));
    r.drawMesh(box, rim, Mat4::trs({1.75f, 0.15f, 0}, {}, {2.5f, 0.3f, 0.2f}));

    const Material red{.baseColor = {0.85f, 0.15f, 0.12f, 1}, .specular = 0.6f};
    const Material blue{.baseColor = {0.15f, 0.35f, 0.9f, 1}, .specular = 0.6f};
    for (int i = 0; i < 10; ++i) {
      const float a = time * (0.5f + 0.1f * i) + static_cast<float>(i);
      const Vec3 p{2.4f * std::sin(a), 0.075f, (i < 5 ? -2.5f : 2.5f) + 1.5f * std::cos(a)};
      r.drawContactShadow({p.x, 0, p.z}, 0.36f);
      r.drawMesh(puck, i < 5 ? red : blue,
                 Mat4::trs(p, Quat::euler({0, a * 30, 0}), {0.45f, 0.15f, 0.45f}));
    }
    const float pull = 0.4f * std::sin(time * 2);
    const Vec3 near[3] = {{-3, 0.07f, -2.25f}, {0.2f, 0.07f, -2.25f - pull}, {3, 0.07f, -2.25f}};
    const Vec3 far[3] = {{-3, 0.07f, 2.25f}, {0, 0.07f, 2.25f}, {3, 0.07f, 2.25f}};
    const LineStyle band{.width = 0.06f, .color = {0.1f, 0.1f, 0.1f, 1}, .normal = {0, 1, 0}};
    r.drawLine(near, band);
    r.drawLine(far, band);

    const TextStyle score{.font = bold,
                          .size = 1.2f,
                          .hAlign = HAlign::Center,
                          .vAlign = VAlign::Middle,
                          .outlineWidth = 0.08f};
    r.drawText3D("3", score, Mat4::trs({-4.5f, 0.5f, -1.5f}, Quat::euler({60, 0, 0}), {1, 1, 1}));
    r.drawText3D("2", score, Mat4::trs({-4.5f, 0.5f, 2.5f}, Quat::euler({60, 0, 0}), {1, 1, 1}));

    r.drawRect({0, 650, 1280, 70}, {0.05f, 0.07f, 0.12f, 0.75f});
    r.drawRect({20, 662, 180, 46}, {0.95f, 0.75f, 0.2f, 1}, 12);
    r.drawRectOutline({20, 662, 180, 46}, {0.4f, 0.25f, 0, 1}, 2, 12);
    r.drawRect({1040, 20, 220, 60}, {0.2f, 0.7f, 0.3f, 1}, 30);
    const TextStyle label{.font = bold,
                          .size = 24,
                          .color = {0.2f, 0.12f, 0, 1},
                          .hAlign = HAlign::Center,
                          .vAlign = VAlign::Middle};
    r.drawText("1 250", label, {20, 662, 180, 46});
    r.drawText("Arena 3 - Round 2 of 3", {.size = 16}, {230, 662, 400, 46});
    r.drawText("3 : 2", {.font = bold, .size = 40, .hAlign = HAlign::Right}, {900, 662, 360, 46});
    r.drawText("PLAY",
               {.font = bold, .size = 26, .hAlign = HAlign::Center, .vAlign = VAlign::Middle},
               {1040, 20, 220, 60});
  }
};

void Record(benchmark::State& state) {
  MatchScene* scene = MatchScene::get();
  if (!scene->renderer) return state.SkipWithError("no GL context");
  for (auto _ : state) {
    scene->record();
    benchmark::ClobberMemory();
  }
  scene->renderer->endFrame();
}

// Arguments: multisampling samples, shadow map on or off.
void Submit(benchmark::State& state) {
  MatchScene* scene = MatchScene::get();
  if (!scene->renderer) return state.SkipWithError("no GL context");
  scene->renderer->setMsaaSamples(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene->record(state.range(1) != 0);
    scene->renderer->endFrame();
    // Keep the driver's queue from growing without bound; not part of the submit cost.
    state.PauseTiming();
    scene->window->present();
    scene->renderer->finish();
    state.ResumeTiming();
  }
  const FrameStats& s = scene->renderer->stats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["triangles"] = s.triangles;
  scene->renderer->setMsaaSamples(RendererSettings{}.msaaSamples);
}

// Pucks at rest between shots: the shadow map of the last frame is reused.
void SubmitAtRest(benchmark::State& state) {
  MatchScene* scene = MatchScene::get();
  if (!scene->renderer) return state.SkipWithError("no GL context");
  for (auto _ : state) {
    scene->record(true, false);
    scene->renderer->endFrame();
    state.PauseTiming();
    scene->window->present();
    scene->renderer->finish();
    state.ResumeTiming();
  }
}

void FullFrame(benchmark::State& state) {
  MatchScene* scene = MatchScene::get();
  if (!scene->renderer) return state.SkipWithError("no GL context");
  for (auto _ : state) {
    scene->record();
    scene->renderer->endFrame();
    scene->window->present();
    scene->renderer->finish();
  }
  if (const char* path = std::getenv("GAPSHOT_SCREENSHOT")) {
    scene->record();
    scene->renderer->endFrame();
    if (auto saved = savePng(scene->renderer->readPixels(), path); !saved)
      std::fprintf(stderr, "%s\n", saved.error().c_str());
  }
}

BENCHMARK(Record)->Unit(benchmark::kMicrosecond);
BENCHMARK(Submit)
    ->ArgNames({"msaa", "shadows"})
    ->Args({4, 1})
    ->Args({0, 1})
    ->Args({4, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(SubmitAtRest)->Unit(benchmark::kMicrosecond);
BENCHMARK(FullFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
