/*
 * Runs the application's states. A state that takes requests joins its events when enabled, leaves
 * them when disabled, and asks the state machine for a named transition when one arrives. Entering
 * the start state requests the menu scene; entering game start picks a level and loads it, and the
 * map-loaded event then asks for resume. Pausing stops time until the state is left. The list that
 * came with a request travels with the transition, which is how a chosen level reaches game start.
 */
#include "game/core/GameStates.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "game/core/EventController.h"

using Tamsel::State::IState;

// Runs on the state being left, before the new one is entered, and disables it through the state
// machine.
void GameState::PreEntryNewTransition(IState*) {
  if (gameManager && gameManager->state) gameManager->state->DisableCurrentState(this);
}

void GameState::request(const std::string& transition, const Objs& objs) {
  if (gameManager && gameManager->state) gameManager->state->DoTransition(this, transition, objs);
}

// --- AppStartState

void AppStartState::Init() {
  name = "AppStartState";
  // Init runs once, so coming back to this state loads the menu through PostTransition instead.
  LoadScene();
}

void AppStartState::LoadScene() {
  if (OnLoadScene) OnLoadScene->Invoke(loadRequest(menuSceneKey));
}

void AppStartState::onEnable() {
  BaseState::onEnable();
  DoStartGame.Register(this, "StartGame");
  DoQuitApp.Register(this, "QuitApp");
  if (gameManager) gameManager->refreshMainCamera();
  // The callback captures this, so the token must be kept for onDisable to disconnect it.
  sceneLoadedToken_ = engine::runtime().scenes().sceneLoaded.connect(
      [this](engine::Scene& s, engine::LoadMode m) { SceneLoaded(s, m); });
}

void AppStartState::onDisable() {
  DoStartGame.Unregister();
  DoQuitApp.Unregister();
  engine::runtime().scenes().sceneLoaded.disconnect(sceneLoadedToken_);
}

void AppStartState::PostTransition(IState*, const Objs&) {
  LoadScene();
}

void AppStartState::SceneLoaded(engine::Scene& scene, engine::LoadMode) {
  // Other scenes loading are ignored; the empty list means no level choice goes with the request.
  if (autoGameStart && scene.name() == menuSceneKey) StartGame(Objs{});
}

// --- GameStartState

void GameStartState::onEnable() {
  BaseState::onEnable();
  DoPauseGame.Register(this, "PauseGame");
  DoResumeGame.Register(this, "ResumeGame");
  DoQuitGame.Register(this, "QuitGame");
  if (gameManager && gameManager->mapLoader && gameManager->mapLoader->OnMapLoaded) {
    // The joined asset is remembered so that onDisable unlinks from this same one, even if the
    // loader or its event has changed by then.
    joinedMapLoaded_ = gameManager->mapLoader->OnMapLoaded;
    Tamsel::Events::EventController::EventLinker(this, joinedMapLoaded_.get(), "OnResponse",
                                                 "MapLoaded");
  }
}

void GameStartState::onDisable() {
  DoPauseGame.Unregister();
  DoResumeGame.Unregister();
  DoQuitGame.Unregister();
  // peek() still reaches an asset destroyed this frame, so the handler can be taken off it.
  if (auto* e = joinedMapLoaded_.peek())
    Tamsel::Events::EventController::EventUnlinker(this, e, "OnResponse", "MapLoaded");
  joinedMapLoaded_ = nullptr;
}

// Settles the level and its parent scene before the state is entered; PostTransition then loads
// the level. Slot 0 of the list may hold the chosen level.
void GameStartState::PreTransition(IState*, const Objs& objs) {
  Tamsel::Map::MapLoader* loader = gameManager ? gameManager->mapLoader.get() : nullptr;
  if (!loader) return;
  auto* chosen = objs.object<Tamsel::Map::SelectedLevelData>(0);
  std::optional<std::string> parent =
      chosen ? loader->GetParentScene(chosen->gameMode) : std::nullopt;
  // A choice whose game mode gives no parent scene is dropped too, not just a missing one.
  if (!parent) {
    // No usable choice: the current map's own parent scene and position.
    levelSelected = nullptr;
    parent = loader->GetParentScene();
  } else {
    levelSelected = chosen;
  }
  // The parent scene is requested when reloading is switched on, a name was found and the scene
  // manager does not already have that scene.
  if (reloadParentScene && parent && !engine::runtime().scenes().find(*parent) && OnLoadScene) {
    OnLoadScene->Invoke(loadRequest(*parent));
  }
}

void GameStartState::PostTransition(IState*, const Objs&) {
  Tamsel::Map::MapLoader* loader = gameManager ? gameManager->mapLoader.get() : nullptr;
  if (!loader) return;
  if (auto* chosen = levelSelected.get()) {
    // The choice must be handed over before LoadLevel, or the loader would work from its earlier
    // position.
    loader->Update(chosen->gameMode, chosen->localLevelIndex(), chosen->localStageIndex());
  }
  loader->LoadLevel();
}

void GameStartState::MapLoaded(const Objs&) {
  // Refreshed before the request below, so the camera is up to date when the next state is
  // entered.
  if (gameManager) gameManager->refreshMainCamera();
  ResumeGame(Objs{});
}

// --- GamePauseState

void GamePauseState::onEnable() {
  BaseState::onEnable();
  doStartGame.Register(this, "DoStartGame");
  doResumeGame.Register(this, "DoResumeGame");
  doQuitGame.Register(this, "DoQuitGame");
}

void GamePauseState::onDisable() {
  doStartGame.Unregister();
  doResumeGame.Unregister();
  doQuitGame.Unregister();
}

void GamePauseState::PostTransition(IState*, const Objs&) {
  // PreEntryNewTransition puts this back to 1, whichever request leaves the state.
  engine::time().timeScale = 0;
}

void GamePauseState::PreEntryNewTransition(IState* newState) {
  GameState::PreEntryNewTransition(newState);
  // Sets exactly 1, not the scale that was in force before the pause.
  engine::time().timeScale = 1;
}

// --- GameResumeState

void GameResumeState::onEnable() {
  BaseState::onEnable();
  DoStartGame.Register(this, "StartGame");
  DoPauseGame.Register(this, "PauseGame");
  DoQuitGame.Register(this, "QuitGame");
}

void GameResumeState::onDisable() {
  DoStartGame.Unregister();
  DoPauseGame.Unregister();
  DoQuitGame.Unregister();
}

// --- GameQuitState

void GameQuitState::onEnable() {
  BaseState::onEnable();
  DoStartApp.Register(this, "StartApp");
  DoStartGame.Register(this, "StartGame");
  DoQuitApp.Register(this, "QuitApp");
}

void GameQuitState::onDisable() {
  DoStartApp.Unregister();
  DoStartGame.Unregister();
  DoQuitApp.Unregister();
}

void GameQuitState::PostTransition(IState*, const Objs&) {
  // The received list is not passed on; the start state gets an empty one.
  StartApp(Objs{});
}

// --- AppQuitState

void AppQuitState::onApplicationQuit() {
  // Uses the state's enter event to announce the application's quit; without an asset nothing is
  // raised.
  if (OnStateEnter) OnStateEnter->Invoke(Objs{});
}

// --- Registration

void GameState::reflect(engine::TypeRegistry& r) {
  // Registered as abstract: it supplies the manager field that the concrete states share.
  r.type<GameState, Tamsel::State::BaseState>("GameState")
      .abstract()
      .field<&GameState::gameManager>("gameManager");
}

void AppStartState::reflect(engine::TypeRegistry& r) {
  // SceneLoaded has no handler entry because it is connected as a callback, not by name.
  r.type<AppStartState, GameState>("AppStartState")
      .field<&AppStartState::DoStartGame>("DoStartGame")
      .field<&AppStartState::DoQuitApp>("DoQuitApp")
      .field<&AppStartState::menuSceneKey>("menuSceneKey")
      .field<&AppStartState::OnLoadScene>("OnLoadScene")
      .field<&AppStartState::autoGameStart>("autoGameStart")
      .handler<&AppStartState::StartGame>("StartGame")
      .handler<&AppStartState::QuitApp>("QuitApp");
}

void GameStartState::reflect(engine::TypeRegistry& r) {
  r.type<GameStartState, GameState>("GameStartState")
      .field<&GameStartState::DoPauseGame>("DoPauseGame")
      .field<&GameStartState::DoResumeGame>("DoResumeGame")
      .field<&GameStartState::DoQuitGame>("DoQuitGame")
      .field<&GameStartState::OnLoadScene>("OnLoadScene")
      .field<&GameStartState::reloadParentScene>("reloadParentScene")
      .handler<&GameStartState::PauseGame>("PauseGame")
      .handler<&GameStartState::ResumeGame>("ResumeGame")
      .handler<&GameStartState::QuitGame>("QuitGame")
      .handler<&GameStartState::MapLoaded>("MapLoaded");
}

void GamePauseState::reflect(engine::TypeRegistry& r) {
  // The handler strings must match those passed to Register in onEnable.
  r.type<GamePauseState, GameState>("GamePauseState")
      .field<&GamePauseState::doStartGame>("doStartGame")
      .field<&GamePauseState::doResumeGame>("doResumeGame")
      .field<&GamePauseState::doQuitGame>("doQuitGame")
      .handler<&GamePauseState::DoStartGame>("DoStartGame")
      .handler<&GamePauseState::DoResumeGame>("DoResumeGame")
      .handler<&GamePauseState::DoQuitGame>("DoQuitGame");
}

void GameResumeState::reflect(engine::TypeRegistry& r) {
  r.type<GameResumeState, GameState>("GameResumeState")
      .field<&GameResumeState::DoStartGame>("DoStartGame")
      .field<&GameResumeState::DoPauseGame>("DoPauseGame")
      .field<&GameResumeState::DoQuitGame>("DoQuitGame")
      .handler<&GameResumeState::StartGame>("StartGame")
      .handler<&GameResumeState::PauseGame>("PauseGame")
      .handler<&GameResumeState::QuitGame>("QuitGame");
}

void GameQuitState::reflect(engine::TypeRegistry& r) {
  r.type<GameQuitState, GameState>("GameQuitState")
      .field<&GameQuitState::DoStartApp>("DoStartApp")
      .field<&GameQuitState::DoStartGame>("DoStartGame")
      .field<&GameQuitState::DoQuitApp>("DoQuitApp")
      .handler<&GameQuitState::StartApp>("StartApp")
      .handler<&GameQuitState::StartGame>("StartGame")
      .handler<&GameQuitState::QuitApp>("QuitApp");
}

void AppQuitState::reflect(engine::TypeRegistry& r) {
  r.type<AppQuitState, GameState>("AppQuitState");
}

void registerApplicationTypes(engine::TypeRegistry& r) {
  GameManager::reflect(r);
  // The base goes ahead of the six states that name it.
  GameState::reflect(r);
  AppStartState::reflect(r);
  GameStartState::reflect(r);
  GamePauseState::reflect(r);
  GameResumeState::reflect(r);
  GameQuitState::reflect(r);
  AppQuitState::reflect(r);
}
