/*
 * Links a toggle to the integer setting whose key PuckTrajectory defines.
 */
#include "game/simulation/AimPreviewToggle.h"

#include "engine/core/TypeBuilder.h"
#include "game/match/GamePreferences.h"
#include "game/simulation/PuckTrajectory.h"

namespace {
constexpr const char* kKey = Tamsel::Simulation::PuckTrajectory::kSettingKey;
}

void AimPreviewToggle::onEnable() {
  // The fallback -1 is not 0, so an unsaved choice shows as on. Setting the toggle without
  // notifying keeps this refresh from calling SetShown and saving a choice the player never made.
  if (engine::ui::Toggle* t = toggle.get())
    t->SetIsOnWithoutNotify(GamePreferences::store().getInt(kKey, -1) != 0);
}

void AimPreviewToggle::SetShown(bool shown) {
  GamePreferences::store().setInt(kKey, shown ? 1 : 0);
  GamePreferences::save();
}

void AimPreviewToggle::reflect(engine::TypeRegistry& r) {
  r.type<AimPreviewToggle, engine::Component>("AimPreviewToggle")
      .field<&AimPreviewToggle::toggle>("toggle")
      .operation<&AimPreviewToggle::SetShown>("SetShown");
}
