// The top of the game: the single GameManager of the run and the platform's pause, resume and
// quit notices turned into event assets.
#pragma once

#include "engine/camera/Camera.h"
#include "game/audio_input/SoundManager.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "game/core/Singleton.h"
#include "game/core/StateManager.h"
#include "game/scenes/MapLoader.h"

class GameManager : public Tamsel::Collections::Singleton<GameManager> {
 public:
  engine::Ref<Tamsel::State::StateManager> state;
  engine::Ref<Tamsel::Map::MapLoader> mapLoader;
  engine::Ref<Tamsel::SoundManager> soundManager;
  engine::Ref<Tamsel::Events::EventObject> OnAppEnter;
  engine::Ref<Tamsel::Events::EventObject> OnAppResume;
  engine::Ref<Tamsel::Events::EventObject> OnAppPause;
  engine::Ref<Tamsel::Events::EventObject> OnAppExit;
  Tamsel::Events::RegisterEvent adScreenShown;
  Tamsel::Events::RegisterEvent adScreenClosed;
  bool isAppExited = false;
  bool isAdScreenShown = false;
  bool isPaused = false;

  // The scene's main camera, refreshed when the menu state is entered and when a map has loaded.
  engine::Camera* mainCamera() const { return mainCamera_.get(); }
  void refreshMainCamera() { mainCamera_ = engine::Camera::main(); }

  void onCreate() override;
  void onDestroy() override;
  void onApplicationPause(bool pause) override;
  void onApplicationQuit() override;

  void OnAdScreenShown(const Objs& objs);
  void OnAdScreenClosed(const Objs& objs);

  static void reflect(engine::TypeRegistry& r);

 private:
  static void raise(engine::Ref<Tamsel::Events::EventObject>& e) {
    if (e) e->Invoke(Objs{});
  }
  engine::Ref<engine::Camera> mainCamera_;
  bool registered_ = false;
};
