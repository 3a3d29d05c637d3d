// Interface layout, hit testing and pointer routing over a menu of many elements, headless.
#include "engine/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

// Builds a headless menu tree once per benchmark, outside the timed loop: one canvas, and under it
// rows that each hold an image, a button and a child label.
struct Menu {
  explicit Menu(int rows) {
    registerEngineTypes(registry());
    installSubsystems(runtime);
    Scene& scene = runtime.scenes().create("Menu");
    SceneObject& root = scene.createObject("Canvas");
    root.addComponent<ui::Canvas>();
    root.addComponent<ui::RectTransform>();
    for (int i = 0; i < rows; ++i) {
      SceneObject& row = scene.createObject("row", &root.transform());
      auto& rect = row.addComponent<ui::RectTransform>();
      // Positions repeat every 20 rows, from -600 up to 540 in steps of 60, so row 20 lands on row
      // 0 again. With 500 rows, 25 lie on top of each other at each position.
      rect.setAnchoredPosition({0, float(i % 20) * 60 - 600});
      rect.setSizeDelta({600, 50});
      row.addComponent<ui::Image>();
      row.addComponent<ui::Button>();
      SceneObject& label = scene.createObject("label", &row.transform());
      auto& labelRect = label.addComponent<ui::RectTransform>();
      labelRect.setAnchorMin({0, 0});
      labelRect.setAnchorMax({1, 1});
      labelRect.setSizeDelta({});
      label.addComponent<ui::Label>().text = "Row";
    }
    // The runtime owns the UiSystem, so this pointer lives only as long as the runtime member.
    ui = runtime.subsystem<ui::UiSystem>();
  }
  Runtime runtime;
  ui::UiSystem* ui;
};

void Layout(benchmark::State& state) {
  Menu menu(static_cast<int>(state.range(0)));
  for (auto _ : state)
    menu.ui->layout();
  // Two rectangles per row, the row and its label; the canvas is not counted. Arg 50 gives 100
  // items per iteration.
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(Layout)->Arg(50)->Arg(500);

void HitTest(benchmark::State& state) {
  Menu menu(static_cast<int>(state.range(0)));
  // Laid out once before timing, so that the loop measures the hit test alone.
  menu.ui->layout();
  for (auto _ : state)
    benchmark::DoNotOptimize(menu.ui->hitTest({360, 100}));
}
BENCHMARK(HitTest)->Arg(50)->Arg(500);

void Frame(benchmark::State& state) {
  Menu menu(static_cast<int>(state.range(0)));
  for (auto _ : state)
    menu.runtime.frame(1 / 60.f);
}
BENCHMARK(Frame)->Arg(50)->Arg(500);

}  // namespace
