// CPU cost of a match frame through the scene graphics: the board scene with the arena's look
// (ten pucks, two bands, light and sky) dressed in the first arena's theme (sky material,
// backdrop, baked light on the board) with its effects live (crowd glow, puck glow, emojis), two
// score figures and a praise word in 3D and a spark emitter, at 1280x720 at render scale 1. The
// pucks are moved every frame, so nothing is cached between frames.
//
//   Record  walking the live renderers and recording the frame: the graphics layer's own work
//           (no GL calls)
//   Draw    the graphics subsystem's draw: Record, then every GL call of the frame on this
//           thread (with Mesa's software rasteriser this includes its geometry work) and
//           present; argument: multisampling samples
//   Frame   a whole runtime frame: game updates, physics, then Draw
//
// The CPU column is the calling thread's time (the software rasteriser's own threads are not
// in it). Runs on SDL's offscreen driver when there is no display.
// GAPSHOT_SCREENSHOT=<file.png> saves the last frame, to look at the scene.
#include "engine/Engine.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/TextMesh.h"
#include "engine/platform/GraphicsSystem.h"
#include "game/GameTypes.h"
#include "game/presentation/DynamicResolution.h"
#include "game/presentation/ThemeAssigner.h"
#include "game/scenes/LevelData.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Counts heap allocations: the counter allocations_per_frame shows what a steady frame makes.
namespace {
std::size_t g_allocations = 0;
}
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using namespace engine;

struct Match {
  std::unique_ptr<Runtime> runtime;
  graphics::GraphicsSystem* graphics = nullptr;
  std::vector<Transform*> pucks;
  float time = 0;

  static Match& get() {
    static Match* match = [] {
      auto* m = new Match;
      registerGameTypes(registry());
      m->runtime = std::make_unique<Runtime>(RuntimeSettings{.contentDir = GAPSHOT_CONTENT_DIR});
      installSubsystems(*m->runtime);
      graphics::GraphicsSettings settings;
      settings.window = {.width = 1280, .height = 720, .vsync = false, .hidden = true};
      if (auto installed = graphics::installGraphics(*m->runtime, settings); !installed) {
        std::fprintf(stderr, "no graphics: %s\n", installed.error().c_str());
        return m;
      }
      std::string error;
      m->graphics = m->runtime->subsystem<graphics::GraphicsSystem>();
      if (!m->build(error)) {
        std::fprintf(stderr, "no match scene: %s\n", error.c_str());
        m->graphics = nullptr;
      }
      return m;
    }();
    return *match;
  }

  bool build(std::string& error) {
    auto board = runtime->scenes().load("Board");
    if (!board) return error = board.error(), false;
    Scene& scene = *board.value();
    auto look = runtime->assets().loadTemplate("ArenaLook");
    if (!look) return error = look.error(), false;
    if (auto made = ContentLoader(runtime->assets()).instantiate(*look.value(), scene); !made)
      return error = made.error(), false;
    auto text = [&](const char* name, const char* words, Vec3 at, bool faceCamera) {
      SceneObject& o = scene.createObject(name);
      o.transform().setPosition(at);
      o.transform().setRotation(Quat::euler({72, 0, 0}));
      TextMesh& t = o.addComponent<TextMesh>();
      t.text = words;
      t.size = 0.8f;
      t.bold = true;
      t.outlineWidth = 0.08f;
      t.faceCamera = faceCamera;
    };
    text("PlayerScore", "5", {-1.9f, 0.3f, -0.6f}, false);
    text("AIScore", "5", {-1.9f, 0.3f, 0.6f}, false);
    text("Praise", "NICE", {0.8f, 0.6f, 1.2f}, true);
    SceneObject& sparks = scene.createObject("Sparks");
    sparks.transform().setPosition({0, 0.1f, -2.25f});
    sparks.addComponent<ParticleSystem>().rateOverTime = 40;
    for (int i = 0; i < 10; ++i) {
      if (SceneObject* p = runtime->findObject("Puck" + std::to_string(i)))
        pucks.push_back(&p->transform());
    }
    if (auto* theme = runtime->findFirst<ThemeAssigner>()) {
      theme->StartGame(
          Objs{Value(runtime->assets().get<Tamsel::Map::LevelData>("map/levels/Versus"))});
    }
    // Fixed resolution, so the figures compare across machines of any pixel density.
    if (auto* dynamic = runtime->findFirst<DynamicResolution>()) dynamic->setEnabled(false);
    runtime->advance(0.5f);
    RenderState::current().renderScale = 1;
    RenderState::current().bufferScale = {1, 1};
    return pucks.size() == 10 && !RenderState::current().lightmaps.empty();
  }

  void movePucks() {
    time += 1.f / 60.f;
    for (std::size_t i = 0; i < pucks.size(); ++i) {
      const float a = time * (0.5f + 0.1f * float(i)) + float(i);
      pucks[i]->setPosition({1.8f * std::sin(a), 0.07f, (i < 5 ? -2.f : 2.f) + 1.2f * std::cos(a)});
    }
  }
};

void Record(benchmark::State& state) {
  Match& m = Match::get();
  if (!m.graphics) return state.SkipWithError("no graphics");
  const std::size_t before = g_allocations;
  for (auto _ : state) {
    m.movePucks();
    m.graphics->recordFrame();
    benchmark::ClobberMemory();
  }
  state.counters["allocations_per_frame"] =
      double(g_allocations - before) / double(state.iterations());
  m.graphics->renderer().endFrame();
}

void Draw(benchmark::State& state) {
  Match& m = Match::get();
  if (!m.graphics) return state.SkipWithError("no graphics");
  m.graphics->renderer().setMsaaSamples(static_cast<int>(state.range(0)));
  const std::size_t before = g_allocations;
  for (auto _ : state) {
    m.movePucks();
    m.graphics->draw();
    state.PauseTiming();
    m.graphics->renderer().finish();
    state.ResumeTiming();
  }
  const render::FrameStats& s = m.graphics->renderer().stats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["mesh_draws"] = s.meshDraws;
  state.counters["allocations_per_frame"] =
      double(g_allocations - before) / double(state.iterations());
  m.graphics->renderer().setMsaaSamples(render::RendererSettings{}.msaaSamples);
}

void Frame(benchmark::State& state) {
  Match& m = Match::get();
  if (!m.graphics) return state.SkipWithError("no graphics");
  for (auto _ : state) {
    m.movePucks();
    m.runtime->frame(1.f / 60.f);
    state.PauseTiming();
    m.graphics->renderer().finish();
    state.ResumeTiming();
  }
  if (const char* path = std::getenv("GAPSHOT_SCREENSHOT")) {
    m.graphics->requestCapture();
    m.runtime->frame(1.f / 60.f);
    auto image = m.graphics->takeCapture();
    auto saved =
        image ? render::savePng(*image, path) : Result<void>::failure("the frame was not captured");
    if (!saved) std::fprintf(stderr, "no screenshot: %s\n", saved.error().c_str());
  }
}

BENCHMARK(Record)->Unit(benchmark::kMicrosecond);
BENCHMARK(Draw)->ArgName("msaa")->Arg(4)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
