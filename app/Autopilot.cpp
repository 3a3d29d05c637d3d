#include "app/Autopilot.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/input/PointerRouter.h"
#include "engine/ui/UiSystem.h"
#include "game/core/EventObject.h"

namespace {

void raise(engine::Runtime& rt, const std::string& name) {
  if (auto* e = rt.assets().get<Tamsel::Events::EventObject>(name)) e->Invoke(Objs{});
}

}  // namespace

Autopilot::Autopilot(engine::Runtime& runtime, engine::ScriptedPointer& pointer, float skill,
                     std::uint64_t seed)
    : rt_(runtime), pointer_(pointer), player_(runtime, pointer, skill, seed) {
  if (auto* ended = rt_.assets().get<Tamsel::Events::EventObject>("events/OnMatchEnded")) {
    ended_ = {*ended, ended->OnResponse, [this](const Objs&) { matchEnded_ = true; }};
  }
}

std::string Autopilot::stage() const {
  for (engine::Scene* s : rt_.scenes().loaded()) {
    if (s->name().starts_with("Game/")) return s->name();
  }
  return "";
}

bool Autopilot::atMenu() const {
  return rt_.scenes().find("Menu") && stage().empty();
}

bool Autopilot::press(const char* control, const char* fallback) {
  if (pressing_) {
    pointer_.release();
    pressing_ = false;
    return true;
  }
  auto* ui = engine::ui::UiSystem::current();
  const auto rect = ui ? ui->screenRectOf(control) : std::nullopt;
  if (!rect) {
    raise(rt_, fallback);
    return true;
  }
  pointer_.press({rect->x + rect->width / 2, rect->y + rect->height / 2});
  pressing_ = true;
  return false;
}

void Autopilot::update() {
  const float dt = rt_.time().unscaledDeltaTime > 0 ? rt_.time().unscaledDeltaTime : 1.f / 60.f;
  switch (phase_) {
    case Phase::AtMenu:
      if (!atMenu()) return;
      if ((wait_ -= dt) > 0) return;
      if (press("Play", "events/app/OnStartGame")) phase_ = Phase::Starting;
      return;
    case Phase::Starting:
      if (stage().empty()) return;
      matchEnded_ = false;
      phase_ = Phase::Playing;
      [[fallthrough]];
    case Phase::Playing:
      player_.update();
      if (!matchEnded_) return;
      phase_ = Phase::Reading;
      wait_ = kReadResultSeconds;
      return;
    case Phase::Reading:
      if (!pressing_) player_.update();  // the hand comes to rest
      if ((wait_ -= dt) > 0) return;
      if (press("Continue", "events/OnMatchContinue")) phase_ = Phase::Leaving;
      return;
    case Phase::Leaving:
      if (!atMenu()) return;
      phase_ = Phase::AtMenu;
      wait_ = kLookAtMenuSeconds;
      return;
  }
}
