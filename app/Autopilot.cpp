#include "app/Autopilot.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/input/PointerRouter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"
#include "game/core/EventObject.h"
#include "game/core/ValueObjects.h"
#include "game/economy/LevelBuffPurchaser.h"
#include "game/ui/UIManager.h"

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

bool Autopilot::press(const std::string& control, const char* fallback) {
  if (pressing_) {
    pointer_.release();
    pressing_ = false;
    return true;
  }
  auto* ui = engine::ui::UiSystem::current();
  const auto rect = ui ? ui->screenRectOf(control) : std::nullopt;
  if (!rect) {
    if (fallback) raise(rt_, fallback);
    return true;
  }
  pointer_.press({rect->x + rect->width / 2, rect->y + rect->height / 2});
  pressing_ = true;
  return false;
}

std::string Autopilot::affordableUpgrade() const {
  const auto* cash = rt_.assets().get<Tamsel::FloatObject>("economy/Cash");
  if (!cash || !engine::ui::UiSystem::current()) return "";
  const LevelBuffPurchaser* cheapest = nullptr;
  for (const LevelBuffPurchaser* p : rt_.findAll<LevelBuffPurchaser>()) {
    // A buff at its cap has its buy group switched off.
    const auto* group = p->sceneObject().getComponent<engine::ui::CanvasGroup>();
    if (group && !group->interactable) continue;
    if (p->currCost <= cash->value && (!cheapest || p->currCost < cheapest->currCost)) cheapest = p;
  }
  return cheapest ? cheapest->sceneObject().name() : "";
}

bool Autopilot::onUpgradesPage() const {
  for (const Tamsel::UI::UIManager* ui : rt_.findAll<Tamsel::UI::UIManager>()) {
    if (ui->currentMenu && ui->currentMenu->MenuName() == "Upgrades") return true;
  }
  return false;
}

// On the upgrades page: buys while the cash lasts, then goes back to the main page.
void Autopilot::shop(float dt) {
  if (!pressing_ && (wait_ -= dt) > 0) return;
  if (!pressing_) buying_ = affordableUpgrade();
  if (!buying_.empty()) {
    if (press(buying_, nullptr)) wait_ = kLookAtUpgradeSeconds;
    return;
  }
  if (press("UpgradesBack", nullptr)) {
    phase_ = Phase::AtMenu;
    wait_ = kLookAtMenuSeconds;
    shopped_ = true;
  }
}

void Autopilot::update() {
  const float dt = rt_.time().unscaledDeltaTime > 0 ? rt_.time().unscaledDeltaTime : 1.f / 60.f;
  switch (phase_) {
    case Phase::AtMenu:
      if (!atMenu()) return;
      if (!pressing_ && (wait_ -= dt) > 0) return;
      if (!pressing_ && onUpgradesPage()) {  // the menu can open there by itself
        phase_ = Phase::Shopping;
        return;
      }
      if (!shopped_ && (pressing_ ? opening_ : !affordableUpgrade().empty())) {
        opening_ = true;
        if (press("UpgradesButton", nullptr)) {
          opening_ = false;
          phase_ = Phase::Shopping;
          wait_ = kLookAtUpgradeSeconds;
        }
        return;
      }
      if (press("Play", "events/app/OnStartGame")) {
        phase_ = Phase::Starting;
        shopped_ = false;
      }
      return;
    case Phase::Shopping:
      shop(dt);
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
