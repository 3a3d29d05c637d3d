/*
 * Opens the upgrade page one time, when an event finds the match count at its target, and
 * remembers across sessions that this was done.
 */
#include "game/economy/MoveToUpgradeScreen.h"

#include "engine/core/TypeBuilder.h"
#include "game/persistence/SaveUtility.h"

namespace {
constexpr const char* kSaveName = "moveToUpdateScreen";
}

void MoveToUpgradeScreen::onCreate() {
  bool saved = true;
  // A true flag means the move is still to come: no saved value gives true, and the false written
  // by UpdateScroll ends it for later sessions.
  doOnce = Tamsel::Utility::SaveUtility::LoadFromBinaryFormatter(kSaveName, saved) ? saved : true;
}

void MoveToUpgradeScreen::UpdateScroll() {
  // With a target of 5, counts of 4 and 6 both do nothing.
  if (!doOnce || !matchCount || matchCount->value != targetCount) return;
  if (uiManager) uiManager->OpenMenuWithFlowTransition(upgradeMenu);
  doOnce = false;
  Tamsel::Utility::SaveUtility::SaveAsBinaryFormatter(false, kSaveName);
}

void MoveToUpgradeScreen::reflect(engine::TypeRegistry& r) {
  using Self = MoveToUpgradeScreen;
  r.type<Self, engine::Component>("MoveToUpgradeScreen")
      .field<&Self::speed>("speed")
      .field<&Self::uiManager>("uiManager")
      .field<&Self::upgradeMenu>("upgradeMenu")
      .field<&Self::matchCount>("matchCount")
      .field<&Self::targetCount>("targetCount")
      .field<&Self::DoUpdate>("DoUpdate")
      .field<&Self::doOnce>("doOnce")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::UpdateScroll)>("UpdateScroll")
      .operation<static_cast<void (Self::*)()>(&Self::UpdateScroll)>("UpdateScroll");
}
