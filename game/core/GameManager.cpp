/*
 * Sets up the run's single manager and turns engine notices into event assets. Creation starts the
 * map loader and sound manager, joins the two ad events and then raises OnAppEnter; pause, resume
 * and quit notices are then filtered through three flags.
 */
#include "game/core/GameManager.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"

void GameManager::onCreate() {
  // An instance that is turned down leaves registered_ false, so onDestroy skips the
  // unregistering.
  if (!InitSingleton(this)) return;
  engine::time().targetFrameRate = 60;
  if (mapLoader) mapLoader->Init();
  if (soundManager) soundManager->Init();
  isPaused = isAppExited = isAdScreenShown = false;
  adScreenShown.Register(this, "OnAdScreenShown");
  adScreenClosed.Register(this, "OnAdScreenClosed");
  registered_ = true;
  raise(OnAppEnter);
}

void GameManager::onDestroy() {
  if (!registered_) return;  // a second instance that removed itself
  adScreenShown.Unregister();
  adScreenClosed.Unregister();
}

void GameManager::OnAdScreenShown(const Objs&) {
  isAdScreenShown = true;
}
void GameManager::OnAdScreenClosed(const Objs&) {
  isAdScreenShown = false;
}

// Notices during an ad are dropped and leave isPaused as it was. Otherwise a first pause(true)
// raises OnAppPause and OnAppExit, and the pause(false) after it raises OnAppResume and clears
// isAppExited, so a later exit is announced again.
void GameManager::onApplicationPause(bool pause) {
  if (isAdScreenShown) return;
  if (pause) {
    raise(OnAppPause);
    if (!isAppExited) {
      raise(OnAppExit);
      isAppExited = true;
    }
  } else if (isPaused) {
    raise(OnAppResume);
    isAppExited = false;
  }
  isPaused = pause;
}

// Quitting while paused raises nothing, since the pause has already raised OnAppExit.
void GameManager::onApplicationQuit() {
  if (isAppExited) return;
  raise(OnAppExit);
  isAppExited = true;
}

void GameManager::reflect(engine::TypeRegistry& r) {
  r.type<GameManager, engine::Component>("GameManager")
      .field<&GameManager::state>("state")
      .field<&GameManager::mapLoader>("mapLoader")
      .field<&GameManager::soundManager>("soundManager")
      .field<&GameManager::OnAppEnter>("OnAppEnter")
      .field<&GameManager::OnAppResume>("OnAppResume")
      .field<&GameManager::OnAppPause>("OnAppPause")
      .field<&GameManager::OnAppExit>("OnAppExit")
      .field<&GameManager::adScreenShown>("adScreenShown")
      .field<&GameManager::adScreenClosed>("adScreenClosed")
      .property<&GameManager::mainCamera>("mainCamera")
      .handler<&GameManager::OnAdScreenShown>("OnAdScreenShown")
      .handler<&GameManager::OnAdScreenClosed>("OnAdScreenClosed");
}
