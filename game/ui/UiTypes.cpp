/*
 * Enters the interface components and the MenuMap record into the type registry by calling the
 * reflect function of each in turn. The calls share nothing but the registry passed in. A new
 * component needs its header included above and its own call below, since nothing here finds types
 * by itself.
 */
#include "game/ui/UiTypes.h"

#include "game/ui/AnimateEllipsisTextUpdater.h"
#include "game/ui/BackKeyButton.h"
#include "game/ui/DisplayScoreText.h"
#include "game/ui/FloatingTextInstantiator.h"
#include "game/ui/HorizontalScrollContent.h"
#include "game/ui/HorizontalScrollRectController.h"
#include "game/ui/HorizontalScrollSnap.h"
#include "game/ui/LevelBuffTextReceiver.h"
#include "game/ui/MatchResultText.h"
#include "game/ui/Menu.h"
#include "game/ui/ReusableTextReceiver.h"
#include "game/ui/RoundScoresText.h"
#include "game/ui/RoundWinMarker.h"
#include "game/ui/ScrollRectEx.h"
#include "game/ui/ShowLevelTrophyBox.h"
#include "game/ui/SimpleAnimatorController.h"
#include "game/ui/TextFloatUpdater.h"
#include "game/ui/TextIntUpdater.h"
#include "game/ui/TextStringUpdater.h"
#include "game/ui/Toast.h"
#include "game/ui/ToggleCanvasGroup.h"
#include "game/ui/TrophyChangeText.h"
#include "game/ui/UIElement.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIRewardCash.h"

// The using directive is local to the function and covers the types in Tamsel::UI; UIRewardCash
// and TrophyChangeText are global and resolve without it.
void registerUiTypes(engine::TypeRegistry& r) {
  using namespace Tamsel::UI;
  Menu::reflect(r);
  NotifyingMenu::reflect(r);
  UIPageMenu::reflect(r);
  UIPopupMenu::reflect(r);
  // Comes ahead of UIManager, whose "menus" field is a vector of this type.
  MenuMap::reflect(r);
  UIManager::reflect(r);
  BackKeyButton::reflect(r);
  // The base comes first, then the two types that name it as their base in reflect.
  TextIntUpdater::reflect(r);
  TextIntTrancateUpdater::reflect(r);
  AnimTextUpdater::reflect(r);
  TextFloatUpdater::reflect(r);
  TextFloatTrancateUpdater::reflect(r);
  // Base of the abbreviated counter on the next line and of UIRewardCash further down, so it stays
  // ahead of both.
  AnimTextFloatUpdater::reflect(r);
  TextAnimFloatTrancateUpdater::reflect(r);
  TextStringUpdater::reflect(r);
  UIElement::reflect(r);
  SimpleAnimatorController::reflect(r);
  ToggleCanvasGroup::reflect(r);
  ToggleGraphic::reflect(r);
  Toast::reflect(r);
  ReusableTextReceiver::reflect(r);
  AnimateEllipsisTextUpdater::reflect(r);
  // The economy's labels.
  UIRewardCash::reflect(r);
  LevelBuffTextReceiver::reflect(r);
  LevelBuffBonusTextReceiver::reflect(r);
  ShowLevelTrophyBox::reflect(r);
  // The carousel.
  HorizontalScrollContent::reflect(r);
  HorizontalScrollSnap::reflect(r);
  HorizontalScrollRectController::reflect(r);
  ScrollRectEx::reflect(r);
  // The match overlay.
  DisplayScoreText::reflect(r);
  RoundWinMarker::reflect(r);
  UICrownController::reflect(r);
  UIPlayerTagController::reflect(r);
  FloatingTextInstantiator::reflect(r);
  MatchResultText::reflect(r);
  RoundScoresText::reflect(r);
  TrophyChangeText::reflect(r);
}
