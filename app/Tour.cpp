/*
 * Drives the runtime through one fixed session and reports whether each stage of it was reached.
 * Events are raised by asset name, then frames of 1/60 s are stepped until the game state, the
 * time scale or the loaded scenes show the effect, so each step builds on the one before. The
 * first wait that runs out ends the tour with false.
 */
#include "app/Tour.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "game/core/EventObject.h"
#include "game/core/GameManager.h"
#include "game/scenes/SelectedLevelData.h"

#include <cstdio>
#include <functional>

namespace {

constexpr float kTourFrame = 1.f / 60.f;

bool waitFor(engine::Runtime& rt, const char* what, const std::function<bool()>& done,
             float seconds = 10) {
  // The limit counts stepped frames, not game time, so a wait still ends while the time scale is
  // 0; 10 seconds is about 600 frames.
  for (float t = 0; t < seconds; t += kTourFrame) {
    if (done()) {
      std::printf("  %6.2f s  %s\n", rt.time().unscaledTime, what);
      return true;
    }
    rt.frame(kTourFrame);
  }
  std::fprintf(stderr, "gapshot: gave up waiting: %s\n", what);
  return false;
}

void play(engine::Runtime& rt, float seconds) {
  for (float t = 0; t < seconds; t += kTourFrame)
    rt.frame(kTourFrame);
}

void raise(engine::Runtime& rt, const std::string& name, const Objs& objs = {}) {
  if (auto* e = rt.assets().get<Tamsel::Events::EventObject>("events/app/" + name)) e->Invoke(objs);
}

bool inState(const std::string& name) {
  GameManager* gm = GameManager::instance();
  if (!gm || !gm->state) return false;
  auto names = gm->state->currentStateMap.names();
  // Holds only when the state is the sole one active, so an overlap of two states keeps a wait
  // going.
  return names.size() == 1 && names[0] == name;
}

std::string stageScene(engine::Runtime& rt) {
  for (engine::Scene* s : rt.scenes().loaded()) {
    if (s->name().starts_with("Game/")) return s->name();
  }
  return "";
}

}  // namespace

bool runTour(engine::Runtime& rt, int arena) {
  if (!waitFor(rt, "menu loaded", [&] { return rt.scenes().find("Menu") != nullptr; }))
    return false;
  auto* chosen = rt.assets().get<Tamsel::Map::SelectedLevelData>("map/SelectedLevel");
  if (!chosen) return false;
  // The start event carries this asset, so the arena has to be set before the event is raised.
  chosen->Set(chosen->gameMode, 0, arena, arena);
  raise(rt, "OnStartGame", Objs{engine::Value(chosen)});
  if (!waitFor(rt, "game started", [] { return inState("GameResumeState"); })) return false;
  std::printf("           stage %s\n", stageScene(rt).c_str());
  play(rt, 2);
  raise(rt, "OnPauseGame");
  if (!waitFor(rt, "paused (time scale 0)",
               [&] { return inState("GamePauseState") && rt.time().timeScale == 0; }))
    return false;
  raise(rt, "OnResumeGame");
  if (!waitFor(rt, "resumed",
               [&] { return inState("GameResumeState") && rt.time().timeScale == 1; }))
    return false;
  raise(rt, "OnQuitGame");
  // An empty stage name means no "Game/" scene is loaded any more.
  return waitFor(rt, "back at the menu",
                 [&] { return rt.scenes().find("Menu") && stageScene(rt).empty(); });
}
