// The six level states, generic over the level-manager type so that a game mode can derive its
// own manager and extend each state. Each state listens, while current, only for the requests
// that may leave it, and announces its entry as [state, current level, level manager, the list
// given to InvokeStateEnter (shared, an Objs)].
#pragma once

#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/BaseState.h"
#include "game/core/RegisterEvent.h"
#include "game/scenes/LevelManager.h"

#include <memory>
#include <string>

namespace Map {

// Common base of the level states. It reaches the state machine through the level manager each
// time, so it keeps no machine pointer of its own. The derived templates call its members through
// `this->`, because a base that depends on T is not searched for plain names.
template <class T>
class LevelState : public Tamsel::State::BaseState {
 public:
  // May be empty: transition requests then do nothing, and the enter list carries null for both
  // level and manager.
  engine::Ref<T> levelManager;

  void Init() override {}
  // Asks the machine to disable this state before the new one is entered; the concrete states drop
  // their requests in onDisable. The new state itself plays no part.
  void PreEntryNewTransition(Tamsel::State::IState* /*newState*/) override {
    if (auto* machine = stateMachine()) machine->DisableCurrentState(this);
  }
  // Concrete states extend it and call it first.
  void onDisable() override {}

 protected:
  // Wraps the caller's list in a new one instead of adding to it. The positions are a contract
  // with the listeners: LevelObject takes the level from element 1.
  void InvokeStateEnter(const Objs& objs) override {
    T* manager = levelManager.get();
    // All four elements are present even without a manager, so the positions never shift. The
    // caller's list is copied into shared storage, so a listener can keep it after this call
    // returns.
    Objs list{
        engine::Value(static_cast<engine::Object*>(this)),
        engine::Value(manager ? static_cast<engine::Object*>(manager->currentLevel()) : nullptr),
        engine::Value(static_cast<engine::Object*>(manager)),
        engine::Value(engine::SharedRef::of(std::make_shared<Objs>(objs)))};
    BaseState::InvokeStateEnter(list);
  }

  // Looked up afresh on each call, so a manager or machine assigned later takes effect at once.
  Tamsel::State::StateManager* stateMachine() const {
    T* manager = levelManager.get();
    return manager ? manager->state.get() : nullptr;
  }
  // Asks the level's machine for `transition`; nothing happens without a manager or machine.
  void request(const std::string& transition, const Objs& objs) {
    if (auto* machine = stateMachine()) machine->DoTransition(this, transition, objs);
  }
};

// Leaves for play, or straight for complete without any play.
template <class T>
class LevelStartState : public LevelState<T> {
 public:
  // A registered field, as are the request events of the other states, so content can set which
  // event is listened to.
  Tamsel::Events::RegisterEvent DoPlayLevel;
  // The field, the handler and both registered texts share this spelling; changing one means
  // changing all of them and the content that names them.
  Tamsel::Events::RegisterEvent DoCompeleteLevel;

  // The fixed name carries no manager suffix, so the plain and the versus instantiations get the
  // same one unless a derived state sets its own.
  void Init() override { this->name = "LevelStartState"; }
  void onEnable() override {
    Tamsel::State::BaseState::onEnable();
    // The text is the handler name entered in reflectLevelStates, not the transition name.
    DoPlayLevel.Register(this, "PlayLevel");
    DoCompeleteLevel.Register(this, "CompeleteLevel");
  }
  // Mirrors onEnable. A request left registered here could still ask for a transition after the
  // state was left.
  void onDisable() override {
    LevelState<T>::onDisable();
    DoPlayLevel.Unregister();
    DoCompeleteLevel.Unregister();
  }

  // The text names a transition of the state machine, so it has to agree with the one set up
  // there.
  void PlayLevel(const Objs& objs) { this->request("doLevelPlay", objs); }
  void CompeleteLevel(const Objs& objs) { this->request("doLevelComplete", objs); }
};

// The state with the most exits: back to start, or on to complete, fail or revive.
template <class T>
class LevelPlayState : public LevelState<T> {
 public:
  Tamsel::Events::RegisterEvent DoStartLevel;
  Tamsel::Events::RegisterEvent DoCompleteLevel;
  Tamsel::Events::RegisterEvent DoFailLevel;
  Tamsel::Events::RegisterEvent DoReviveLevel;

  void Init() override { this->name = "LevelPlayState"; }
  void onEnable() override {
    Tamsel::State::BaseState::onEnable();
    DoStartLevel.Register(this, "StartLevel");
    DoCompleteLevel.Register(this, "CompleteLevel");
    DoFailLevel.Register(this, "FailLevel");
    DoReviveLevel.Register(this, "ReviveLevel");
  }
  void onDisable() override {
    LevelState<T>::onDisable();
    DoStartLevel.Unregister();
    DoCompleteLevel.Unregister();
    DoFailLevel.Unregister();
    DoReviveLevel.Unregister();
  }

  // Restarts the level directly, without passing through fail or end.
  void StartLevel(const Objs& objs) { this->request("doLevelStart", objs); }
  void CompleteLevel(const Objs& objs) { this->request("doLevelComplete", objs); }
  void FailLevel(const Objs& objs) { this->request("doLevelFail", objs); }
  // Revive is asked for while play is still current; LevelFailState has no request for it.
  void ReviveLevel(const Objs& objs) { this->request("doLevelRevive", objs); }
};

// Can only go on to end, so a won level runs play, complete, end and then start again.
template <class T>
class LevelCompleteState : public LevelState<T> {
 public:
  Tamsel::Events::RegisterEvent DoEndLevel;

  void Init() override { this->name = "LevelCompleteState"; }
  void onEnable() override {
    Tamsel::State::BaseState::onEnable();
    DoEndLevel.Register(this, "EndLevel");
  }
  void onDisable() override {
    LevelState<T>::onDisable();
    DoEndLevel.Unregister();
  }

  // Virtual so that a derived state can do its own work before or instead of the transition. The
  // handler registered for this class still reaches the override, as a call through a pointer to a
  // virtual member does.
  virtual void EndLevel(const Objs& objs) { this->request("doLevelEnd", objs); }
};

// Offers a restart, a return to play or the end of the level.
template <class T>
class LevelFailState : public LevelState<T> {
 public:
  Tamsel::Events::RegisterEvent DoStartLevel;
  Tamsel::Events::RegisterEvent DoPlayLevel;
  Tamsel::Events::RegisterEvent DoEndLevel;

  void Init() override { this->name = "LevelFailState"; }
  void onEnable() override {
    Tamsel::State::BaseState::onEnable();
    DoStartLevel.Register(this, "StartLevel");
    DoPlayLevel.Register(this, "PlayLevel");
    DoEndLevel.Register(this, "EndLevel");
  }
  void onDisable() override {
    LevelState<T>::onDisable();
    DoStartLevel.Unregister();
    DoPlayLevel.Unregister();
    DoEndLevel.Unregister();
  }

  void StartLevel(const Objs& objs) { this->request("doLevelStart", objs); }
  // Goes back into play without entering the start state, so nothing tied to LevelStart runs
  // again.
  void PlayLevel(const Objs& objs) { this->request("doLevelPlay", objs); }
  void EndLevel(const Objs& objs) { this->request("doLevelEnd", objs); }
};

// Stands between play and fail: the revive either succeeds and play goes on, or the level fails.
template <class T>
class LevelReviveState : public LevelState<T> {
 public:
  Tamsel::Events::RegisterEvent DoPlayLevel;
  Tamsel::Events::RegisterEvent DoFailLevel;

  void Init() override { this->name = "LevelReviveState"; }
  void onEnable() override {
    Tamsel::State::BaseState::onEnable();
    DoPlayLevel.Register(this, "PlayLevel");
    DoFailLevel.Register(this, "FailLevel");
  }
  void onDisable() override {
    LevelState<T>::onDisable();
    DoPlayLevel.Unregister();
    DoFailLevel.Unregister();
  }

  // Virtual for the same reason as LevelCompleteState::EndLevel, here to let a mode act when the
  // revive succeeds.
  virtual void PlayLevel(const Objs& objs) { this->request("doLevelPlay", objs); }
  void FailLevel(const Objs& objs) { this->request("doLevelFail", objs); }
};

// Closes the cycle: its one exit leads back to start.
template <class T>
class LevelEndState : public LevelState<T> {
 public:
  Tamsel::Events::RegisterEvent DoStartLevel;

  void Init() override { this->name = "LevelEndState"; }
  void onEnable() override {
    Tamsel::State::BaseState::onEnable();
    DoStartLevel.Register(this, "StartLevel");
  }
  void onDisable() override {
    LevelState<T>::onDisable();
    DoStartLevel.Unregister();
  }

  // Chooses no level. The start state's enter list reads the map loader's current level on entry,
  // so the map has to be moved on before that.
  void StartLevel(const Objs& objs) { this->request("doLevelStart", objs); }
};

// Registers the six states instantiated for manager type T, each as `prefix` + its name
// ("Map." for LevelManager). Register T's class first.
template <class T>
void reflectLevelStates(engine::TypeRegistry& r, const std::string& prefix,
                        const std::string& suffix) {
  // Comes first because the six types below name it as their base. With prefix "Map." and suffix
  // "<Map.Versus.VersusLevelManager>" the name is "Map.LevelState<Map.Versus.VersusLevelManager>".
  r.type<LevelState<T>, Tamsel::State::BaseState>(prefix + "LevelState" + suffix)
      .abstract()
      .template field<&LevelState<T>::levelManager>("levelManager");
  // The handler names here have to equal the texts given to Register in onEnable; this holds for
  // each state below.
  r.type<LevelStartState<T>, LevelState<T>>(prefix + "LevelStartState" + suffix)
      .template field<&LevelStartState<T>::DoPlayLevel>("DoPlayLevel")
      .template field<&LevelStartState<T>::DoCompeleteLevel>("DoCompeleteLevel")
      .template handler<&LevelStartState<T>::PlayLevel>("PlayLevel")
      .template handler<&LevelStartState<T>::CompeleteLevel>("CompeleteLevel");
  r.type<LevelPlayState<T>, LevelState<T>>(prefix + "LevelPlayState" + suffix)
      .template field<&LevelPlayState<T>::DoStartLevel>("DoStartLevel")
      .template field<&LevelPlayState<T>::DoCompleteLevel>("DoCompleteLevel")
      .template field<&LevelPlayState<T>::DoFailLevel>("DoFailLevel")
      .template field<&LevelPlayState<T>::DoReviveLevel>("DoReviveLevel")
      .template handler<&LevelPlayState<T>::StartLevel>("StartLevel")
      .template handler<&LevelPlayState<T>::CompleteLevel>("CompleteLevel")
      .template handler<&LevelPlayState<T>::FailLevel>("FailLevel")
      .template handler<&LevelPlayState<T>::ReviveLevel>("ReviveLevel");
  r.type<LevelCompleteState<T>, LevelState<T>>(prefix + "LevelCompleteState" + suffix)
      .template field<&LevelCompleteState<T>::DoEndLevel>("DoEndLevel")
      .template handler<&LevelCompleteState<T>::EndLevel>("EndLevel");
  r.type<LevelFailState<T>, LevelState<T>>(prefix + "LevelFailState" + suffix)
      .template field<&LevelFailState<T>::DoStartLevel>("DoStartLevel")
      .template field<&LevelFailState<T>::DoPlayLevel>("DoPlayLevel")
      .template field<&LevelFailState<T>::DoEndLevel>("DoEndLevel")
      .template handler<&LevelFailState<T>::StartLevel>("StartLevel")
      .template handler<&LevelFailState<T>::PlayLevel>("PlayLevel")
      .template handler<&LevelFailState<T>::EndLevel>("EndLevel");
  r.type<LevelReviveState<T>, LevelState<T>>(prefix + "LevelReviveState" + suffix)
      .template field<&LevelReviveState<T>::DoPlayLevel>("DoPlayLevel")
      .template field<&LevelReviveState<T>::DoFailLevel>("DoFailLevel")
      .template handler<&LevelReviveState<T>::PlayLevel>("PlayLevel")
      .template handler<&LevelReviveState<T>::FailLevel>("FailLevel");
  // StartLevel is also a handler of the play and fail states; each is entered on its own type, so
  // the shared name is no conflict.
  r.type<LevelEndState<T>, LevelState<T>>(prefix + "LevelEndState" + suffix)
      .template field<&LevelEndState<T>::DoStartLevel>("DoStartLevel")
      .template handler<&LevelEndState<T>::StartLevel>("StartLevel");
}

}  // namespace Map
