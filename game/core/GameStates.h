// The six application states on the GameManager's state machine: start (menu), game start,
// pause, resume, quit, and application quit. Each listens, while current, for the requests that
// may leave it and passes the received list on with its transition.
#pragma once

#include "engine/core/SceneManager.h"
#include "game/core/BaseState.h"
#include "game/core/GameManager.h"
#include "game/core/RegisterEvent.h"
#include "game/scenes/SelectedLevelData.h"

#include <string>

// Shared base of the application states. It reaches the state machine through gameManager; with no
// manager or no state machine set, a request does nothing.
class GameState : public Tamsel::State::BaseState {
 public:
  engine::Ref<GameManager> gameManager;

  void Init() override {}
  void PreEntryNewTransition(Tamsel::State::IState* newState) override;

  static void reflect(engine::TypeRegistry& r);

 protected:
  // Asks the application's state machine for `transition` with `objs`.
  void request(const std::string& transition, const Objs& objs);
  // A scene request for the scene controller: [name, single, no parent, default type].
  static Objs loadRequest(const std::string& scene) {
    // For a scene named A this gives A, 0, an empty string, 0. The slots are told apart by
    // position, so their order must stay.
    return Objs{scene, std::int32_t{0}, std::string(), std::int32_t{0}};
  }
};

// The menu state. It asks for the menu scene, then waits for a start or quit request, or starts
// the game by itself when autoGameStart is set.
class AppStartState : public GameState {
 public:
  Tamsel::Events::RegisterEvent DoStartGame;
  Tamsel::Events::RegisterEvent DoQuitApp;
  // Used both as the scene to request and as the name a loaded scene must match for autoGameStart.
  std::string menuSceneKey;
  engine::Ref<Tamsel::Events::EventObject> OnLoadScene;
  bool autoGameStart = false;

  void Init() override;
  void onEnable() override;
  void onDisable() override;
  void PostTransition(Tamsel::State::IState* previous, const Objs& objs) override;

  void LoadScene();
  // Connected to the scene manager while this state is enabled; the load mode is not looked at.
  void SceneLoaded(engine::Scene& scene, engine::LoadMode mode);
  void StartGame(const Objs& objs) { request("doGameStart", objs); }
  void QuitApp(const Objs& objs) { request("doAppQuit", objs); }

  static void reflect(engine::TypeRegistry& r);

 private:
  // Identifies the scene callback to disconnect; meaningful between onEnable and onDisable.
  std::uint64_t sceneLoadedToken_ = 0;
};

// Loads the chosen level, or the loader's current one, and asks for resume once the map has
// loaded.
class GameStartState : public GameState {
 public:
  Tamsel::Events::RegisterEvent DoPauseGame;
  Tamsel::Events::RegisterEvent DoResumeGame;
  Tamsel::Events::RegisterEvent DoQuitGame;
  engine::Ref<Tamsel::Events::EventObject> OnLoadScene;
  // When false, PreTransition never requests the parent scene, even if it is not loaded.
  bool reloadParentScene = false;
  // Written by PreTransition and read by PostTransition; null means the loader keeps its current
  // position.
  engine::Ref<Tamsel::Map::SelectedLevelData> levelSelected;  // run-time

  void Init() override { name = "GameStartState"; }
  void onEnable() override;
  void onDisable() override;
  void PreTransition(Tamsel::State::IState* previous, const Objs& objs) override;
  void PostTransition(Tamsel::State::IState* previous, const Objs& objs) override;

  void MapLoaded(const Objs& objs);
  void PauseGame(const Objs& objs) { request("doGamePause", objs); }
  void ResumeGame(const Objs& objs) { request("doGameResume", objs); }
  void QuitGame(const Objs& objs) { request("doGameQuit", objs); }

  static void reflect(engine::TypeRegistry& r);

 private:
  // Set in onEnable and cleared in onDisable; stays null if the loader had no event to join.
  engine::Ref<Tamsel::Events::EventObject> joinedMapLoaded_;
};

// Holds time still while current. Here the fields start with a small d and the handlers with a
// capital, and the names passed to Register are the handlers'.
class GamePauseState : public GameState {
 public:
  Tamsel::Events::RegisterEvent doStartGame;
  Tamsel::Events::RegisterEvent doResumeGame;
  Tamsel::Events::RegisterEvent doQuitGame;

  void Init() override { name = "GamePauseState"; }
  void onEnable() override;
  void onDisable() override;
  // The game is frozen from here until the state is left.
  void PostTransition(Tamsel::State::IState* previous, const Objs& objs) override;
  // Restarts time as well as disabling the state as the base does.
  void PreEntryNewTransition(Tamsel::State::IState* newState) override;

  void DoStartGame(const Objs& objs) { request("doGameStart", objs); }
  void DoResumeGame(const Objs& objs) { request("doGameResume", objs); }
  void DoQuitGame(const Objs& objs) { request("doGameQuit", objs); }

  static void reflect(engine::TypeRegistry& r);
};

// Play in progress. It leaves the time scale alone, since the pause state restores it on the way
// out.
class GameResumeState : public GameState {
 public:
  Tamsel::Events::RegisterEvent DoStartGame;
  Tamsel::Events::RegisterEvent DoPauseGame;
  Tamsel::Events::RegisterEvent DoQuitGame;

  void Init() override { name = "GameResumeState"; }
  void onEnable() override;
  void onDisable() override;

  void StartGame(const Objs& objs) { request("doGameStart", objs); }
  void PauseGame(const Objs& objs) { request("doGamePause", objs); }
  void QuitGame(const Objs& objs) { request("doGameQuit", objs); }

  static void reflect(engine::TypeRegistry& r);
};

// A stop on the way back to the menu: entering it requests doAppStart at once.
class GameQuitState : public GameState {
 public:
  Tamsel::Events::RegisterEvent DoStartApp;
  Tamsel::Events::RegisterEvent DoStartGame;
  Tamsel::Events::RegisterEvent DoQuitApp;

  void Init() override { name = "GameQuitState"; }
  void onEnable() override;
  void onDisable() override;
  // Passes straight on to the application's start state.
  void PostTransition(Tamsel::State::IState* previous, const Objs& objs) override;

  void StartApp(const Objs& objs) { request("doAppStart", objs); }
  void StartGame(const Objs& objs) { request("doGameStart", objs); }
  void QuitApp(const Objs& objs) { request("doAppQuit", objs); }

  static void reflect(engine::TypeRegistry& r);
};

// The end of the run: it joins no events and requests no transition, and just answers the engine's
// quit notice.
class AppQuitState : public GameState {
 public:
  void Init() override { name = "AppQuitState"; }
  void onApplicationQuit() override;

  static void reflect(engine::TypeRegistry& r);
};

// Registers GameManager and the application states.
void registerApplicationTypes(engine::TypeRegistry& r);
