/*
 * Shows the switch's current state on a toggle when enabled, then follows the on and off events
 * until disabled. The manager is looked up at each enable, and the one actually linked is kept in
 * followed_ for the unlink.
 */
#include "game/audio_input/SoundToggle.h"

#include "engine/core/TypeBuilder.h"
#include "game/core/EventController.h"
#include "game/core/GameManager.h"

namespace Tamsel {

using Events::EventController;

void SoundToggle::onEnable() {
  GameManager* gm = GameManager::instance();
  soundManager = gm ? gm->soundManager : nullptr;
  SoundManager* m = soundManager.get();
  if (!m) return;
  // The events report only later changes, so the present state has to be shown first.
  if (m->SoundActive()) {
    ToggleOn();
  } else {
    ToggleOff();
  }
  EventController::EventLinker(this, m, "OnSoundOn", "ToggleOn");
  EventController::EventLinker(this, m, "OnSoundOff", "ToggleOff");
  followed_ = m;
}

void SoundToggle::onDisable() {
  // followed_ is empty when onEnable found no manager, and then there is nothing to unlink.
  if (SoundManager* m = followed_.peek()) {
    EventController::EventUnlinker(this, m, "OnSoundOn", "ToggleOn");
    EventController::EventUnlinker(this, m, "OnSoundOff", "ToggleOff");
  }
  followed_ = nullptr;
}

void SoundToggle::ToggleOn(const Objs&) {
  if (engine::ui::Toggle* t = toggle.get()) t->SetIsOnWithoutNotify(true);
}

void SoundToggle::ToggleOff(const Objs&) {
  if (engine::ui::Toggle* t = toggle.get()) t->SetIsOnWithoutNotify(false);
}

void SoundToggle::reflect(engine::TypeRegistry& r) {
  r.type<SoundToggle, engine::Component>("Tamsel.SoundToggle")
      .field<&SoundToggle::toggle>("toggle")
      .handler<&SoundToggle::ToggleOn>("ToggleOn")
      .handler<&SoundToggle::ToggleOff>("ToggleOff");
}

}  // namespace Tamsel
